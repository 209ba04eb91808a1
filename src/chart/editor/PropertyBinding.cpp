/*
 * Connects editor controls to an object's properties, which are addressed by dotted paths such as
 * "Font.Size". FindPropertyByPath walks the path through object-valued properties to the property
 * and the instance that holds it. GetPropertyText reads the value as text, and Write stores a text
 * value through the same lookup. Each binding kind (edit, check box, combo box, radio group,
 * colour, font) sets the control's handler to call Write and registers a fill function. SetObject,
 * Refresh and every Write run these fill functions, so a control always shows what the object
 * holds now.
 */
#include "chart/editor/PropertyBinding.h"

#include "framework/Fonts.h"

namespace chart
{

const TPropertyInfo* FindPropertyByPath(TPersistent& Instance, const QString& Path, TPersistent*& Holder)
{
    // Each step of the path takes only its first segment, so "Font.Size" looks up "Font" here and
    // passes "Size" on to the recursion.
    const int dot = Path.indexOf(QLatin1Char('.'));
    const TPropertyInfo* p =
        Instance.PropertyTable().Find(QStringView(Path).left(dot < 0 ? Path.size() : dot));
    if (!p)
        return nullptr;
    if (dot < 0) {
        // Holder is set only on success and is the innermost instance, so callers must read and
        // write through it rather than through Instance.
        Holder = &Instance;
        return p;
    }
    // A segment that has more path after it must name an object-valued property; a plain value or
    // a null child ends the lookup with null.
    if (p->Kind != TPropertyKind::Object)
        return nullptr;
    TPersistent* child = p->GetObject(Instance);
    return child ? FindPropertyByPath(*child, Path.mid(dot + 1), Holder) : nullptr;
}

QString GetPropertyText(TPersistent& Instance, const QString& Path)
{
    TPersistent* holder = nullptr;
    const TPropertyInfo* p = FindPropertyByPath(Instance, Path, holder);
    if (!p)
        return {};
    switch (p->Kind) {
    case TPropertyKind::Ordinal:
        // Ordinals come back as decimal text, so a boolean reads as "1" or "0"; the check box
        // binding depends on this.
        return QString::number(p->GetOrdinal(*holder));
    case TPropertyKind::Float:
        return FloatToText(p->GetFloat(*holder));
    case TPropertyKind::String:
        return p->GetString(*holder);
    case TPropertyKind::Object:
        // Object-valued properties have no text form and give an empty string, as a missing path
        // does.
        break;
    }
    return {};
}

void TcPropertyBindings::SetObject(TPersistent* Object)
{
    FObject = Object;
    Refresh();
}

void TcPropertyBindings::Add(QWidget* Control, const QString& Path, std::function<void()> Fill)
{
    FBindings.push_back({Control, Path, std::move(Fill)});
    // The fill runs at once, so a newly bound control shows the current value, or is disabled when
    // no object is set.
    FBindings.back().Fill();
}

void TcPropertyBindings::Refresh()
{
    // A binding whose control pointer now reads null is skipped.
    for (const Binding& b : FBindings)
        if (b.Control)
            b.Fill();
}

bool TcPropertyBindings::Write(const QString& Path, const QString& Text)
{
    if (!FObject)
        return false;
    TPersistent* holder = nullptr;
    const TPropertyInfo* p = FindPropertyByPath(*FObject, Path, holder);
    QString error;
    // A missing path and a read-only property are both refused with the same message before any
    // write is tried.
    bool ok = p && !p->ReadOnly();
    if (!ok)
        error = QStringLiteral("%1 cannot be changed").arg(Path);
    else
        ok = SetPropertyByPath(*holder, QString(), Text, p->Name, &error);
    if (ok) {
        if (OnApplied)
            OnApplied(Path);
    } else if (OnRefused) {
        OnRefused(Path, error);
    }
    // The control shows what the object holds now (a bounded or refused value); a refused typed
    // value is marked on its field with the reason.
    for (const Binding& b : FBindings)
        if (b.Control && b.Path.compare(Path, Qt::CaseInsensitive) == 0) {
            // Only bindings whose path matches are refilled; the comparison ignores letter case.
            b.Fill();
            if (auto* edit = dynamic_cast<TcComponentEditorEdit*>(b.Control.data()); edit && !ok)
                edit->MarkRefused(error);
        }
    return ok;
}

void TcPropertyBindings::Edit(TcComponentEditorEdit* Control, const QString& Path)
{
    // The typed text is written with its surrounding spaces trimmed off.
    Control->OnUpdate = [this, Path](TcComponentEditorEdit* e) { Write(Path, e->text().trimmed()); };
    Add(Control, Path, [this, Control, Path] {
        if (!FObject)
            return Control->Disable();
        Control->Enable();
        Control->SetAsString(GetPropertyText(*FObject, Path));
    });
}

void TcPropertyBindings::CheckBox(TcComponentEditorCheckBox* Control, const QString& Path)
{
    Control->OnClick = [this, Path](TcComponentEditorCheckBox* c) {
        Write(Path, c->AsBoolean() ? QStringLiteral("True") : QStringLiteral("False"));
    };
    Add(Control, Path, [this, Control, Path] {
        if (!FObject)
            return Control->Disable();
        Control->Enable();
        Control->SetAsBoolean(GetPropertyText(*FObject, Path) == QLatin1String("1"));
    });
}

void TcPropertyBindings::ComboBox(TcComponentEditorComboBox* Control, const QString& Path)
{
    // The property's kind is checked on each call, so one combo box can carry a string property by
    // its text or an ordinal one by its integer.
    auto isString = [this, Path] {
        TPersistent* holder = nullptr;
        const TPropertyInfo* p = FObject ? FindPropertyByPath(*FObject, Path, holder) : nullptr;
        return p && p->Kind == TPropertyKind::String;
    };
    Control->OnChange = [this, Path, isString](TcComponentEditorComboBox* c) {
        Write(Path, isString() ? c->AsString() : QString::number(c->AsInteger()));
    };
    Add(Control, Path, [this, Control, Path, isString] {
        if (!FObject)
            return Control->Disable();
        Control->Enable();
        const QString v = GetPropertyText(*FObject, Path);
        if (isString())
            Control->SetAsString(v);
        else
            Control->SetAsInteger(v.toInt());
    });
}

void TcPropertyBindings::RadioGroup(TcComponentEditorRadioGroup* Control, const QString& Path)
{
    Control->OnClick = [this, Path](TcComponentEditorRadioGroup* g) {
        Write(Path, QString::number(g->AsInteger()));
    };
    Add(Control, Path, [this, Control, Path] {
        if (!FObject)
            return Control->Disable();
        Control->Enable();
        Control->SetAsInteger(GetPropertyText(*FObject, Path).toInt());
    });
}

void TcPropertyBindings::ColorPicker(TcComponentEditorColorPicker* Control, const QString& Path)
{
    Control->OnChange = [this, Path](TcComponentEditorColorPicker* c) {
        // The colour goes through as a decimal 64-bit number and is read back with toLongLong.
        Write(Path, QString::number(qint64(c->Color())));
    };
    Add(Control, Path, [this, Control, Path] {
        if (!FObject)
            return Control->Disable();
        Control->Enable();
        Control->SetColor(TColor(GetPropertyText(*FObject, Path).toLongLong()));
    });
}

void TcPropertyBindings::FontPicker(TcComponentEditorFontPicker* Control, const QString& Path)
{
    // The picker is enabled only while the path resolves to an object-valued property that holds a
    // fw::TFont.
    auto font = [this, Path]() -> fw::TFont* {
        TPersistent* holder = nullptr;
        const TPropertyInfo* p = FObject ? FindPropertyByPath(*FObject, Path, holder) : nullptr;
        return p && p->Kind == TPropertyKind::Object ? dynamic_cast<fw::TFont*>(p->GetObject(*holder))
                                                     : nullptr;
    };
    // Each of the font's properties goes through the tables, so that the owner hears of the change.
    Control->OnChange = [this, Path](TcComponentEditorFontPicker* f) {
        // Each writable, non-object font property gets a separate Write, such as "Font.Name", so
        // OnApplied can fire once per property for a single font change.
        for (const TPropertyInfo* p : f->Font().PropertyTable().All())
            if (!p->ReadOnly() && p->Kind != TPropertyKind::Object)
                Write(Path + QLatin1Char('.') + p->Name, GetPropertyText(f->Font(), p->Name));
    };
    Add(Control, Path, [Control, font] {
        fw::TFont* f = font();
        Control->setEnabled(f != nullptr);
        if (f)
            Control->SetFont(*f);
    });
}

} // namespace chart
