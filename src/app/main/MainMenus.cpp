// TfmMain: the main menu, the page switch of the sixteen page buttons and the linked-channel pages.
#include "app/main/LinkController.h"
#include "app/main/MainControls.h"
#include "app/main/TfmMain.h"
#include "app/pages/PeqPage.h"

#include "app/dialogs/SmallDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/main/MenuBarKeys.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkLabel.h"
#include "curves/CurveColours.h"
#include "curves/Plot.h"
#include "framework/Fonts.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "model/LUnitControl.h"
#include "proto/ParamImage.h"
#include "session/LLinkSession.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace app
{

namespace
{

// One row of the menu table; BuildMenu reads the rows in order and looks a row's parent up by
// name, so a parent's row must come before its children.
struct MenuRow {
    const char* parent; // "" = the menu bar
    const char* name;   // "-" = separator
    const char* caption;
    // A hidden row is still created, so MenuItem finds it and handlers can be connected to it.
    bool visible;
    // A submenu row makes a QMenu that later rows name as their parent.
    bool submenu;
};

// The menu in order; captions of the keyed items are replaced by the language pass.
const MenuRow kMenu[] = {
    {"", "File", "File", true, true},
    {"File", "Open", "Open", true, false},
    {"File", "Save", "Save", true, false},
    {"File", "-", "", true, false},
    {"File", "Upload", "Upload", true, false},
    {"File", "Download", "Download", true, false},
    {"File", "-", "", false, false},
    {"File", "FactoryDefault", "Factory Default", false, false},
    {"File", "-", "", true, false},
    {"File", "Exit", "Exit", true, false},
    {"", "Link", "Link", true, false},
    {"", "Copy", "Copy", true, false},
    {"", "Lock", "Lock", true, false},
    {"", "SettingID", "Setting ID", false, false},
    {"", "NetworkSetup", "Setting ID/IP", false, false},
    {"", "TestTone", "Test Tone", true, false},
    {"", "ChNameList", "Channel Name", true, false},
    {"", "LanguageSel", "Language", true, true},
    {"LanguageSel", "ChineseSimplified", "Chinese", true, false},
    {"LanguageSel", "ChineseTraditional", "Troditional Chinese", false, false},
    {"LanguageSel", "English", "English", true, false},
    {"", "Help", "Help", true, true},
    {"Help", "Rs232Code", "RS232 Code Table", true, false},
    {"Help", "-", "", false, false},
    {"Help", "MemoShow", "Memo Show", false, false},
    {"Help", "HidData", "HidData", false, false},
    {"Help", "LockSetup", "Lock", false, false},
    {"", "BlockDiagram", "Diagram", false, false},
    {"", "Connect", "Connect", false, true},
    {"Connect", "Connected", "Connect", false, false},
    {"Connect", "-", "", false, false},
    {"Connect", "ConnectHelp", "Connect Help", false, false},
    {"", "About", "About", true, false},
};

} // namespace

void TfmMain::BuildMenu()
{
    // The bar spans the design width less the frame width, at the top of the window.
    FMenuBar->setGeometry(0, 0, kDesignWidth - kFrameWidth, kMenuHeight);
    // Named by the installed family: a family that is not installed costs a fallback search per script.
    FMenuBar->setStyleSheet(
        QStringLiteral("QMenuBar{background:#2a2a2a;color:#e8e8e8;font-family:'%1';font-size:12px}"
                       "QMenuBar::item:selected{background:#505050}"
                       "QMenu{background:#2f2f2f;color:#e8e8e8;font-family:'%1';font-size:12px;"
                       "border:1px solid #555}"
                       "QMenu::item:selected{background:#4a6a8a}")
            .arg(fw::SubstituteFamily(QStringLiteral("Tahoma"))));
    // Submenus by their name, filled as submenu rows are met.
    std::map<QString, QMenu*> menus;
    for (const MenuRow& r : kMenu) {
        // An empty parent puts the item on the menu bar itself.
        QMenu* owner = r.parent[0] ? menus[QString::fromLatin1(r.parent)] : nullptr;
        QAction* a = nullptr;
        if (r.submenu) {
            auto* m =
                new QMenu(QString::fromUtf8(r.caption), owner ? static_cast<QWidget*>(owner) : FMenuBar);
            // The QMenu is named with a "menu" prefix, while the action addMenu returns gets the
            // plain name below, so MenuItem finds the action and not the menu.
            m->setObjectName(QStringLiteral("menu") + QString::fromLatin1(r.name));
            menus[QString::fromLatin1(r.name)] = m;
            a = owner ? owner->addMenu(m) : FMenuBar->addMenu(m);
        } else if (r.name[0] == '-') {
            // Separators get no object name, so MenuItem can never return one.
            a = owner->addSeparator();
        } else {
            a = new QAction(QString::fromUtf8(r.caption), owner ? static_cast<QObject*>(owner) : FMenuBar);
            if (owner)
                owner->addAction(a);
            else
                FMenuBar->addAction(a);
        }
        if (r.name[0] != '-')
            a->setObjectName(QString::fromLatin1(r.name));
        // For a submenu row this is its menu action, so hiding it hides the whole submenu, as for
        // Connect and BlockDiagram.
        a->setVisible(r.visible);
    }
    // Run after every row exists, because the keys look the titles up by name.
    BuildMenuKeys();
    // The language items carry their language in Tag.
    const char* langs[3] = {"ChineseSimplified", "ChineseTraditional", "English"};
    // Tags 0, 1 and 2 follow the order LanguageClick switches on: simplified, traditional,
    // English.
    for (int tag = 0; tag < 3; ++tag)
        if (QAction* a = MenuItem(QString::fromLatin1(langs[tag]))) {
            a->setCheckable(true);
            a->setData(tag);
        }
}

// The menu bar's keys, the same in every language: F10 opens the first menu; Alt and the first letter
// of a title's English caption reaches that title (TMenuBarKeys).
void TfmMain::BuildMenuKeys()
{
    // One entry per menu bar row, hidden ones included, with the upper-cased first letter of its
    // English caption: "File" gives 'F', and "Link" and "Lock" both give 'L'.
    std::vector<std::pair<QAction*, QChar>> letters;
    for (const MenuRow& r : kMenu)
        if (!r.parent[0])
            if (QAction* a = MenuItem(QString::fromLatin1(r.name)))
                letters.emplace_back(a, QChar::fromLatin1(r.caption[0]).toUpper());
    auto* keys = new TMenuBarKeys(FMenuBar, std::move(letters));
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // F10 opens the first title that is visible and enabled; with none, the key does nothing.
    QObject::connect(f10, &QShortcut::activated, this, [this, keys] {
        for (QAction* a : FMenuBar->actions())
            if (a->isVisible() && a->isEnabled())
                return keys->Open(a);
    });
}

// Searches every action under the menu bar, submenus included, comparing names without case, and
// returns the first match or null.
QAction* TfmMain::MenuItem(const QString& name) const
{
    for (QAction* a : FMenuBar->findChildren<QAction*>())
        if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

void TfmMain::ConnectHandlers()
{
    // Every page button goes to rzbMenuInAClick, which tells the pages apart by the button's Tag.
    for (int page = 0; page < kPageCount; ++page) {
        sk::TSkBmpButton* b = FControls->pageButtons[std::size_t(page)];
        b->OnClick = [this](fw::TControl* s) { rzbMenuInAClick(s); };
        // Pages at or past kChannelCount show no hint.
        b->SetShowHint(page < kChannelCount); // a channel's button shows the channel's name
    }
    // Connects a named item to f; a name with no item is skipped without error.
    auto on = [this](const char* name, std::function<void()> f) {
        if (QAction* a = MenuItem(QString::fromLatin1(name)))
            QObject::connect(a, &QAction::triggered, this, [f] { f(); });
    };
    on("Exit", [this] {
        // Without dialogs these items do nothing.
        if (FDialogs)
            FDialogs->fmExit->ShowModal();
    });
    on("TestTone", [this] {
        if (FDialogs)
            FDialogs->fmTest->ShowModal();
    });
    on("About", [this] {
        if (FDialogs)
            FDialogs->fmAbout->ShowModal();
    });
    on("Rs232Code", [this] {
        if (FDialogs)
            FDialogs->Rs232Code(FLanguage == u"English").ShowModal();
    });
    on("MemoShow", [this] {
        if (FDialogs)
            FDialogs->Memo().Show();
    });
    on("FactoryDefault", [this] { FactoryDefaultClick(); });
    on("Open", [this] { OpenClick(); });
    on("Save", [this] { SaveClick(); });
    on("Upload", [this] { UploadClick(); });
    on("Download", [this] { DownloadClick(); });
    // Only these two language items are wired to LanguageClick; the traditional item is hidden and
    // stays unconnected.
    for (const char* n : {"ChineseSimplified", "English"})
        if (QAction* a = MenuItem(QString::fromLatin1(n)))
            QObject::connect(a, &QAction::triggered, this, [this, a] { LanguageClick(a); });
    // The link is connected first, then the device dialogs, then the pages' own handlers.
    FLink->Connect();
    ConnectDeviceDialogHandlers();
    ConnectPageHandlers();
}

// Pages at or past kChannelCount are their own box page; a channel page shows in the boxes of its
// link group's leader, e.g. with channels 4 and 5 linked under 4, page 5 gives 4. Without a unit a
// channel page gives -1.
int TfmMain::BoxPageOf(int page, const LUnitControl* unit)
{
    if (page >= kChannelCount)
        return page;
    return unit ? unit->LeaderOf(page) : -1;
}

void TfmMain::rzbMenuInAClick(fw::TControl* Sender)
{
    auto* button = dynamic_cast<sk::TSkBmpButton*>(Sender);
    if (!button)
        return;
    const int P = int(button->Tag());
    const int O = FCurrentPage;
    // Clicking the shown page, or a Tag outside 0 to kPageCount-1, does nothing.
    if (P == O || P < 0 || P >= kPageCount)
        return;
    // The grace goes out at once, never after a page build.
    if (FSession)
        FSession->GrantGraceResend();
    const int leader = BoxPageOf(P, FUnit);
    // A channel page with no unit to name its leader is not shown.
    if (leader < 0)
        return;
    ShowPageWith(P, leader);
}

// Shows page P in the boxes of leader: linked channels share the leader's plot, graph and labels,
// which are retitled and recoloured for P.
void TfmMain::ShowPageWith(int P, int leader)
{
    const int O = FCurrentPage;
    // The leader's page is built before any of its controls are touched below.
    EnsurePage(leader);
    const TMainControls& c = *FControls;
    sk::TSkBmpButton* oldButton = c.pageButtons[std::size_t(O)];
    sk::TSkBmpButton* button = c.pageButtons[std::size_t(P)];
    if (P < kChannelCount) {
        Plot* plot = FPlots[std::size_t(leader)].get();
        // The total curve is redrawn in P's colour on the leader's plot, so a follower channel
        // keeps its own colour in shared boxes.
        plot->RemoveCurve(Plot::TotalSection);
        plot->DrawSectionCurve(Plot::TotalSection, ChannelColours[std::size_t(P)]);
        c.graphs[std::size_t(leader)]->UpdateCurvePage();
        c.channelLabels[std::size_t(leader)]->SetCaption(ChannelTitle(P));
        c.gainNames[std::size_t(leader)]->SetCaption(ChannelTitle(P));
    }
    oldButton->Font().SetColor(fw::clWhite);
    oldButton->update();
    button->Font().SetColor(fw::clLime);
    // Return clicks without toggling: the page's button is held down here, as a mouse press holds it.
    button->SetDown(true);
    button->update();
    // The old page's boxes and the last shown boxes are hidden unless they are the leader's own;
    // e.g. going from page 4 to linked page 5, O, FBoxPage and leader are all 4, so nothing is
    // hidden.
    for (const int shown : {O, FBoxPage})
        if (shown != leader) {
            c.paramBoxes[std::size_t(shown)]->SetVisible(false);
            c.graphBoxes[std::size_t(shown)]->SetVisible(false);
        }
    fw::TControl* newParam = c.paramBoxes[std::size_t(leader)];
    fw::TControl* newFft = c.graphBoxes[std::size_t(leader)];
    newParam->SetVisible(true);
    newFft->SetVisible(true);
    // Raised so the new boxes sit above any boxes still in the same place.
    newParam->raise();
    newFft->raise();
    // The gain page has its own overlays; every other page gets the channel overlays for P.
    if (P == kPageGain)
        FPeqPage->RefreshGainPageOverlays();
    else
        FPeqPage->RefreshChannelOverlays(P);
    // Both are set last, after the boxes are in place; ShowPageBoxesOfItsGroup compares against
    // FBoxPage.
    FCurrentPage = P;
    FBoxPage = leader;
}

// After the links change, re-shows the current page only if its leader differs from the boxes
// shown; -1 or the same leader leaves the page as it is.
void TfmMain::ShowPageBoxesOfItsGroup()
{
    const int leader = BoxPageOf(FCurrentPage, FUnit);
    if (leader >= 0 && leader != FBoxPage)
        ShowPageWith(FCurrentPage, leader);
}

} // namespace app
