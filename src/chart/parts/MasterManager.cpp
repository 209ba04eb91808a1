/*
 * Builds the chart's object managers and acts as the hub that routes their notifications. Every
 * manager and every object is given four callbacks from Handlers; when an object is inserted,
 * removed, renamed or focused, the master passes it on to the object manager, the layout manager
 * and each kind manager returned by KindManagers, while an inserted or removed manager only sets
 * or clears the matching member pointer. It also owns the property editor form: it creates it
 * through an installable factory, translates it, shows it modally or as a stay-on-top window, and
 * remembers its page indexes between openings. The Add methods and the bulk setters work through
 * the kind managers.
 */
#include "chart/objects/MasterManager.h"

#include "chart/axes/PlotAxis.h"
#include "chart/channels/PlotChannelCustom.h"
#include "chart/component/RadioGroup.h"
#include "chart/parts/KindManagers.h"
#include "chart/parts/PlotDataView.h"
#include "framework/Control.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QScreen>
#include <QVariant>

namespace chart
{

TcPlotHandlers TcPlotMasterManager::Handlers()
{
    // The callbacks are given in the order rename, remove, insert, change, and each calls back
    // into this master.
    return {[this](TcPersistent* s) { ObjectRename(s); }, [this](TcPersistent* s) { ObjectRemove(s); },
            [this](TcPersistent* s) { ObjectInsert(s); }, [this](TcPersistent* s) { ObjectChange(s); }};
}

template <class M> M* TcPlotMasterManager::MakeManager()
{
    auto* m = new M(FOwner, Handlers());
    // The returned pointer is not needed by the constructor because of this callback.
    m->Announce(); // records it in its member through ObjectInsert
    return m;
}

TcPlotMasterManager::TcPlotMasterManager(TcPlotOwner* AOwner) : FOwner(AOwner)
{
    // The object manager is made first, so objects inserted by later managers' Announce already
    // reach it; ObjectInsert skips the layout manager until it exists, and it is made last.
    MakeManager<TcPlotObjectManager>();
    MakeManager<TcPlotToolBarManager>();
    MakeManager<TcPlotLegendManager>();
    MakeManager<TcPlotTableManager>();
    MakeManager<TcPlotChannelManager>();
    MakeManager<TcPlotDataCursorManager>();
    MakeManager<TcPlotDataViewManager>();
    MakeManager<TcPlotXAxisManager>();
    MakeManager<TcPlotYAxisManager>();
    MakeManager<TcPlotLimitManager>();
    MakeManager<TcPlotLabelManager>();
    MakeManager<TcPlotAnnotationManager>();
    MakeManager<TcPlotLayoutManager>();
    // The translation manager gets only remove and insert callbacks.
    auto* t = new TcPlotTranslationManager([this](TcPersistent* s) { ObjectRemove(s); },
                                           [this](TcPersistent* s) { ObjectInsert(s); });
    t->Announce();
    // The cross-links are set only after every manager has announced itself and its member pointer
    // is set.
    FChannelManager->FXAxisManager = FXAxisManager;
    FChannelManager->FYAxisManager = FYAxisManager;
    FDataViewManager->FXAxisManager = FXAxisManager;
    FDataViewManager->FYAxisManager = FYAxisManager;
    FDataCursorManager->FChannelManager = FChannelManager;
    FDataCursorManager->FDataViewManager = FDataViewManager;
    FLimitManager->FXAxisManager = FXAxisManager;
    FLimitManager->FYAxisManager = FYAxisManager;
    FUserCanEditObjects = true;
}

TcPlotMasterManager::~TcPlotMasterManager()
{
    // The editor is torn down before any manager, so it is never told about the objects disposed
    // below.
    if (Editor()) {
        FEditor->ForgetChart(); // the chart is going: no close event to raise on it
        FreeEditor();
    }
    auto dispose = [](auto*& m) {
        if (!m)
            return;
        // m refers to the member itself, which ObjectRemove sets to null during Dispose; the copy
        // keeps the pointer so it can still be deleted.
        auto* keep = m;
        keep->Dispose(); // clears m through ObjectRemove
        delete keep;
        m = nullptr;
    };
    dispose(FToolBarManager);
    dispose(FLegendManager);
    dispose(FTableManager);
    dispose(FChannelManager);
    dispose(FXAxisManager);
    dispose(FYAxisManager);
    dispose(FDataViewManager);
    dispose(FDataCursorManager);
    dispose(FLimitManager);
    dispose(FLabelManager);
    dispose(FAnnotationManager);
    dispose(FTranslationManager);
    dispose(FObjectManager);
    // The layout manager goes last, so it still receives the removals of the objects the other
    // managers dispose.
    dispose(FLayoutManager);
}

std::vector<TcPlotObjectManagerCustom*> TcPlotMasterManager::KindManagers() const
{
    // These are the eleven per-kind managers; the object, layout and translation managers are
    // handled apart by the routing methods. Entries can be null while managers are still being
    // made or already disposed.
    return {FToolBarManager, FLegendManager,  FTableManager,     FXAxisManager,
            FYAxisManager,   FChannelManager, FDataViewManager,  FDataCursorManager,
            FLimitManager,   FLabelManager,   FAnnotationManager};
}

void TcPlotMasterManager::ObjectInsert(TcPersistent* Sender)
{
    if (auto* o = dynamic_cast<TcPlotObject*>(Sender)) {
        if (FObjectManager)
            FObjectManager->NotificationInsert(o);
        if (FLayoutManager)
            FLayoutManager->NotificationInsert(o);
        for (TcPlotObjectManagerCustom* m : KindManagers())
            if (m)
                m->NotificationInsert(o);
        // A new object gets the master's current settings, so objects created after
        // SetUserCanEditObjects or SetXYAxesReverse match those made before.
        o->OnSetFocus = [this](TcPersistent* s) { ObjectSetFocus(s); };
        o->OnInvalidateNow = OnInvalidateNow;
        o->SetUserCanEdit(FUserCanEditObjects);
        o->OnEdit = [this](TcPersistent* s) { EditObject(s); };
        o->SetXYAxesReverse(FXYAxesReverse);
        if (TcPlotEditor* form = LiveForm())
            form->ObjectInserted(o);
    } else if (dynamic_cast<TcPlotTranslationObject*>(Sender)) {
        if (FTranslationManager)
            FTranslationManager->NotificationInsert(Sender);
    } else if (auto* m = dynamic_cast<TcPlotObjectManager*>(Sender)) {
        FObjectManager = m;
    } else if (auto* m = dynamic_cast<TcPlotToolBarManager*>(Sender)) {
        FToolBarManager = m;
    } else if (auto* m = dynamic_cast<TcPlotLegendManager*>(Sender)) {
        FLegendManager = m;
    } else if (auto* m = dynamic_cast<TcPlotTableManager*>(Sender)) {
        FTableManager = m;
    } else if (auto* m = dynamic_cast<TcPlotChannelManager*>(Sender)) {
        FChannelManager = m;
        // The channel class chosen earlier through SetChannelClass is handed over when the manager
        // registers.
        m->ChannelClass = FChannelClass;
    } else if (auto* m = dynamic_cast<TcPlotDataCursorManager*>(Sender)) {
        FDataCursorManager = m;
    } else if (auto* m = dynamic_cast<TcPlotDataViewManager*>(Sender)) {
        FDataViewManager = m;
    } else if (auto* m = dynamic_cast<TcPlotXAxisManager*>(Sender)) {
        FXAxisManager = m;
    } else if (auto* m = dynamic_cast<TcPlotYAxisManager*>(Sender)) {
        FYAxisManager = m;
    } else if (auto* m = dynamic_cast<TcPlotLimitManager*>(Sender)) {
        FLimitManager = m;
    } else if (auto* m = dynamic_cast<TcPlotLabelManager*>(Sender)) {
        FLabelManager = m;
    } else if (auto* m = dynamic_cast<TcPlotAnnotationManager*>(Sender)) {
        FAnnotationManager = m;
    } else if (auto* m = dynamic_cast<TcPlotLayoutManager*>(Sender)) {
        FLayoutManager = m;
    } else if (auto* m = dynamic_cast<TcPlotTranslationManager*>(Sender)) {
        FTranslationManager = m;
    }
    // OnInsert fires for every sender, objects and managers alike, after the routing.
    if (OnInsert)
        OnInsert(Sender);
}

void TcPlotMasterManager::ObjectRemove(TcPersistent* Sender)
{
    // OnRemove fires before any manager forgets the sender, so its handler can still look the
    // object up.
    if (OnRemove)
        OnRemove(Sender);
    if (dynamic_cast<TcPlotTranslationObject*>(Sender)) {
        if (FTranslationManager)
            FTranslationManager->NotificationRemove(Sender);
        return;
    }
    if (auto* o = dynamic_cast<TcPlotObject*>(Sender)) {
        // The editor form is told first, while the managers still hold the object.
        if (TcPlotEditor* form = LiveForm())
            form->ObjectRemoved(o);
        if (FObjectManager)
            FObjectManager->NotificationRemove(Sender);
        if (FLayoutManager)
            FLayoutManager->NotificationRemove(Sender);
        for (TcPlotObjectManagerCustom* m : KindManagers())
            if (m)
                m->NotificationRemove(Sender);
        return;
    }
    // A manager going: the others forget their links to it, then the member is cleared.
    for (TcPlotObjectManagerCustom* m : KindManagers())
        if (m && m != Sender)
            m->NotificationRemove(Sender);
    auto forget = [&](auto*& member) {
        // The cast to the common base adjusts the pointer, so the comparison with Sender holds for
        // any of the manager types.
        if (static_cast<TcPersistent*>(member) == Sender)
            member = nullptr;
    };
    forget(FObjectManager);
    forget(FToolBarManager);
    forget(FLegendManager);
    forget(FTableManager);
    forget(FChannelManager);
    forget(FDataCursorManager);
    forget(FDataViewManager);
    forget(FXAxisManager);
    forget(FYAxisManager);
    forget(FLimitManager);
    forget(FLabelManager);
    forget(FAnnotationManager);
    forget(FLayoutManager);
    forget(FTranslationManager);
}

void TcPlotMasterManager::ObjectRename(TcPersistent* Sender)
{
    auto* o = dynamic_cast<TcPlotObject*>(Sender);
    if (!o)
        return;
    for (TcPlotObjectManagerCustom* m : KindManagers())
        if (m)
            m->NotificationRename(o);
    if (FLayoutManager)
        FLayoutManager->NotificationRename(o);
    if (TcPlotEditor* form = LiveForm())
        form->ObjectRenamed(o);
}

void TcPlotMasterManager::ObjectSetFocus(TcPersistent* Sender)
{
    auto* o = dynamic_cast<TcPlotObject*>(Sender);
    if (!o)
        return;
    for (TcPlotObjectManagerCustom* m : KindManagers())
        if (m)
            m->NotificationSetFocus(o);
    if (FLayoutManager)
        FLayoutManager->NotificationSetFocus(o);
}

// The original sender is dropped; listeners always receive the master as the source.
void TcPlotMasterManager::ObjectChange(TcPersistent*)
{
    if (OnChange)
        OnChange(this);
}

void TcPlotMasterManager::TranslateForm(QWidget* Form)
{
    // With no translations, or while the editor form is closing, the form is left as it is.
    if (!Form || !FTranslationManager || FTranslationManager->Count() == 0)
        return;
    if (Editor() && FEditor->Closing() && Form == FEditor->Window())
        return;
    const auto translate = [this](const QString& text) { return FTranslationManager->FindReplacement(text); };
    // A framework control's text is its Caption (and a radio group's items); a combo box has its
    // items; other widgets keep it in "text" (labels, buttons, edits) or "title" (group boxes).
    const auto translateControl = [&](QWidget* w) {
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < box->count(); ++i)
                box->setItemText(i, translate(box->itemText(i)));
            return;
        }
        if (auto* c = dynamic_cast<fw::TControl*>(w)) {
            c->SetCaption(translate(c->Caption()));
            if (auto* group = dynamic_cast<TcRadioGroup*>(w)) {
                QStringList items = group->Items();
                for (QString& item : items)
                    item = translate(item);
                group->SetItems(items);
            }
            return;
        }
        // Only the first of the two properties that holds a string is translated, and it is
        // written back only when the translation changed it.
        for (const char* name : {"text", "title"}) {
            const QVariant v = w->property(name);
            if (v.typeId() == QMetaType::QString) {
                const QString t = translate(v.toString());
                if (t != v.toString())
                    w->setProperty(name, t);
                return;
            }
        }
    };
    // The form's own caption is translated as well as its children.
    if (auto* c = dynamic_cast<fw::TControl*>(Form))
        c->SetCaption(translate(c->Caption()));
    else
        Form->setWindowTitle(translate(Form->windowTitle()));
    for (QObject* o : Form->findChildren<QObject*>()) {
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            if (qobject_cast<QMenu*>(menu->parent()))
                continue; // a submenu: only the top-level items are translated
            for (QAction* a : menu->actions())
                a->setText(translate(a->text()));
        } else if (auto* w = qobject_cast<QWidget*>(o)) {
            translateControl(w);
        }
    }
}

namespace
{
// The chart control an owner is, for the property editor; null for any other owner.
TcPlotComponent* ChartOf(TcPlotOwner* Owner)
{
    return Owner ? Owner->EditedChart() : nullptr;
}
} // namespace

void TcPlotMasterManager::EditObject(TcPersistent* Sender)
{
    // OnEdit fires even when the owner has no chart to edit.
    if (OnEdit)
        OnEdit(Sender);
    if (!ChartOf(FOwner))
        return;
    if (!Editor())
        CreateEditorForm();
    if (!Editor())
        return;
    if (auto* o = dynamic_cast<TcPlotObject*>(Sender))
        FEditor->SelectObject(o);
    EditProperties();
}

namespace
{
TcPlotEditorFactory& EditorFactory()
{
    // A function-local static, so the factory exists on first use whatever the order of static
    // initialization; it is empty until SetPlotEditorFactory installs one.
    static TcPlotEditorFactory factory;
    return factory;
}
} // namespace

void SetPlotEditorFactory(TcPlotEditorFactory Factory)
{
    EditorFactory() = std::move(Factory);
}

bool PlotEditorInstalled()
{
    return bool(EditorFactory());
}

TcPlotEditor* TcPlotMasterManager::Editor() const
{
    // FEditor is only handed out while FEditorWindow is still set.
    return FEditorWindow ? FEditor : nullptr;
}

TcPlotEditor* TcPlotMasterManager::LiveForm() const
{
    // A closing form receives no more object notifications.
    return Editor() && !FEditor->Closing() ? FEditor : nullptr;
}

void TcPlotMasterManager::FreeEditor()
{
    // Deleting the window also ends the form; both pointers are cleared so Editor returns null
    // afterwards.
    delete FEditorWindow.data();
    FEditorWindow = nullptr;
    FEditor = nullptr;
}

void TcPlotMasterManager::CreateEditorForm()
{
    TcPlotComponent* chart = ChartOf(FOwner);
    // Without an installed factory no form is created and callers see a null Editor.
    if (chart && EditorFactory()) {
        FEditor = EditorFactory()(chart, this);
        FEditorWindow = FEditor->Window();
        FEditor->OnClose = [this] { EditorFormClose(); };
        FEditor->Fill();
        FEditor->SetPageIndexes(FPageIndexes);
        FEditor->ShowChannelAddRemove(FOwner->UserCanAddRemoveChannelsOf());
    }
    // Translation runs after Fill, so texts filled into the form are translated too.
    if (Editor())
        TranslateForm(FEditor->Window());
}

void TcPlotMasterManager::RememberPages()
{
    if (Editor())
        FPageIndexes = FEditor->PageIndexes();
}

void TcPlotMasterManager::EditProperties()
{
    TcPlotComponent* chart = ChartOf(FOwner);
    if (!chart)
        return;
    if (!Editor())
        CreateEditorForm();
    if (!Editor())
        return;
    FEditor->UpdateAll();
    FEditor->LoadChartPage();
    QWidget* window = FEditor->Window();
    if (const QScreen* screen = window->screen()) {
        const QRect r = screen->geometry();
        // Centres the form on its screen; a 1920 x 1080 screen and an 800 x 600 form give (560,
        // 240).
        window->move(r.width() / 2 - window->width() / 2, r.height() / 2 - window->height() / 2);
    }
    FOwner->AfterOpenEditor(this);
    // In stay-on-top mode the form is shown without blocking; it is freed later by
    // EditorFormClose.
    if (FOwner->EditorStaysOnTopOf()) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        window->show();
        RememberPages();
        return;
    }
    // Modal: the form is freed when the run ends, also when it ends by an error.
    struct Free {
        TcPlotMasterManager* m;
        ~Free()
        {
            m->RememberPages();
            m->FreeEditor();
        }
    } free{this};
    FEditor->ShowModal();
}

void TcPlotMasterManager::EditorFormClose()
{
    TcPlotComponent* chart = ChartOf(FOwner);
    // Only a stay-on-top form is handled here; a modal form is freed by the guard in
    // EditProperties.
    if (!chart || !Editor() || !FOwner->EditorStaysOnTopOf())
        return;
    RememberPages();
    // deleteLater defers the deletion to the event loop, because this runs from the form's own
    // close handler.
    FEditorWindow->deleteLater();
    FEditorWindow = nullptr;
    FEditor = nullptr;
}

void TcPlotMasterManager::BasicPropertyChanged()
{
    if (!ChartOf(FOwner))
        return;
    if (TcPlotEditor* form = LiveForm())
        form->SetLoggingControls();
}

int TcPlotMasterManager::AddTo(TcPlotObjectManagerCustom* manager)
{
    // DoInsert registers the new object with its manager through ObjectInsert, so Count() - 1 is
    // the index of the last item afterwards.
    TcPlotObject* o = manager->CreateObject();
    o->DoInsert();
    return manager->Count() - 1;
}

TcPlotDataArea* TcPlotMasterManager::FirstDataArea() const
{
    // Returns null when there is no data view manager or it holds no data view.
    return FDataViewManager && FDataViewManager->Count() > 0 ? FDataViewManager->GetItem(0) : nullptr;
}

TcPlotObjectManagerCustom* TcPlotMasterManager::AxisObjects(bool XAxis) const
{
    if (XAxis)
        return FXAxisManager;
    return FYAxisManager;
}

TcPlotObjectManagerCustom* TcPlotMasterManager::ChannelObjects() const
{
    return FChannelManager;
}

int TcPlotMasterManager::AddChannel()
{
    return AddTo(FChannelManager);
}
int TcPlotMasterManager::AddDataView()
{
    return AddTo(FDataViewManager);
}
int TcPlotMasterManager::AddDataCursor()
{
    return AddTo(FDataCursorManager);
}
int TcPlotMasterManager::AddXAxis()
{
    return AddTo(FXAxisManager);
}
int TcPlotMasterManager::AddYAxis()
{
    return AddTo(FYAxisManager);
}
int TcPlotMasterManager::AddLegend()
{
    return AddTo(FLegendManager);
}
int TcPlotMasterManager::AddTable()
{
    return AddTo(FTableManager);
}
int TcPlotMasterManager::AddToolBar()
{
    return AddTo(FToolBarManager);
}
int TcPlotMasterManager::AddLimit()
{
    return AddTo(FLimitManager);
}
int TcPlotMasterManager::AddLabel()
{
    return AddTo(FLabelManager);
}
int TcPlotMasterManager::AddAnnotation()
{
    return AddTo(FAnnotationManager);
}
int TcPlotMasterManager::AddTranslation()
{
    return FTranslationManager->Add();
}

void TcPlotMasterManager::ForEachObject(const std::function<void(TcPlotObject*)>& f) const
{
    // Visits only the kind managers' items, so the layout placeholders and translations are not
    // passed to f.
    for (TcPlotObjectManagerCustom* m : KindManagers())
        if (m)
            for (int i = 0; i < m->Count(); ++i)
                f(m->Item(i));
}

void TcPlotMasterManager::ShowToolBars(bool Value)
{
    for (int i = 0; FToolBarManager && i < FToolBarManager->Count(); ++i)
        FToolBarManager->Item(i)->SetVisible(Value);
}

void TcPlotMasterManager::ClearAllData()
{
    // Besides clearing channel data, each axis has its first alignment reset.
    for (int i = 0; FChannelManager && i < FChannelManager->Count(); ++i)
        FChannelManager->GetItem(i)->Clear();
    for (int i = 0; FXAxisManager && i < FXAxisManager->Count(); ++i)
        FXAxisManager->GetItem(i)->ResetFirstAlign();
    for (int i = 0; FYAxisManager && i < FYAxisManager->Count(); ++i)
        FYAxisManager->GetItem(i)->ResetFirstAlign();
}

void TcPlotMasterManager::DeSelectAll()
{
    if (FObjectManager)
        FObjectManager->ClearAllUserSelections();
}

void TcPlotMasterManager::SetUserCanEditObjects(bool Value)
{
    // The flag is stored for objects inserted later, and applied here to the existing objects of
    // the eleven kind managers.
    FUserCanEditObjects = Value;
    for (TcPlotObjectManagerCustom* m : {static_cast<TcPlotObjectManagerCustom*>(FChannelManager),
                                         static_cast<TcPlotObjectManagerCustom*>(FXAxisManager),
                                         static_cast<TcPlotObjectManagerCustom*>(FYAxisManager),
                                         static_cast<TcPlotObjectManagerCustom*>(FDataViewManager),
                                         static_cast<TcPlotObjectManagerCustom*>(FToolBarManager),
                                         static_cast<TcPlotObjectManagerCustom*>(FLegendManager),
                                         static_cast<TcPlotObjectManagerCustom*>(FTableManager),
                                         static_cast<TcPlotObjectManagerCustom*>(FDataCursorManager),
                                         static_cast<TcPlotObjectManagerCustom*>(FLimitManager),
                                         static_cast<TcPlotObjectManagerCustom*>(FLabelManager),
                                         static_cast<TcPlotObjectManagerCustom*>(FAnnotationManager)})
        for (int i = 0; m && i < m->Count(); ++i)
            m->Item(i)->SetUserCanEdit(Value);
}

void TcPlotMasterManager::SetXYAxesReverse(bool Value)
{
    if (Value == FXYAxesReverse)
        return;
    FXYAxesReverse = Value;
    // The layout manager goes first, so axes change orientation and band before every object gets
    // the flag; the chart is then repainted.
    if (FLayoutManager)
        FLayoutManager->SetXYAxesReverse(Value);
    ForEachObject([&](TcPlotObject* o) { o->SetXYAxesReverse(Value); });
    if (OnInvalidateNow)
        OnInvalidateNow(this);
}

void TcPlotMasterManager::SetChannelClass(TcChannelClass Value)
{
    FChannelClass = std::move(Value);
    if (FChannelManager)
        FChannelManager->ChannelClass = FChannelClass;
}

int TcPlotMasterManager::KindIndex(const TcPlotObject* Object) const
{
    // Returns the object's index within the first kind manager that holds it, or -1 when none
    // does.
    for (TcPlotObjectManagerCustom* m : KindManagers())
        if (m) {
            const int i = m->GetIndex(Object);
            if (i >= 0)
                return i;
        }
    return -1;
}

TcPlotHost::TcPlotHost() : FMaster(std::make_unique<TcPlotMasterManager>(this)) {}

TcPlotHost::~TcPlotHost()
{
    // The master is destroyed inside the host's destructor body, after ShutDownSetup and while the
    // host is still whole.
    if (FMaster->ObjectManager())
        FMaster->ObjectManager()->ShutDownSetup();
    FMaster.reset();
}

} // namespace chart
