// TfmMain: the text lookup, the captions of every language-dependent control and the language menu.
#include "app/main/LinkController.h"
#include "app/main/MainControls.h"
#include "app/main/TfmMain.h"
#include "app/pages/DynamicsPage.h"

#include "app/kit/MainLayout.h"
#include "app/main/LanguageTables.h"
#include "base/CodePage.h"
#include "controls/panels/SkBmpButton.h"
#include "eq/TMyPEQType8.h"

#include <QAction>

namespace app
{

// Looks the key up in the tables for the language named by FLanguage, passing both through
// std::string and turning the result back into a QString; the result is whatever app::LookupText
// gives for that pair.
QString TfmMain::LookupText(const QString& key) const
{
    return QString::fromStdString(app::LookupText(FLanguage.toStdString(), key.toStdString()));
}

// Rewrites every caption that depends on the language, menu first, then the link label, the listed
// captions, the phase buttons, the band editors and the dynamics titles.
void TfmMain::ApplyLanguage()
{
    EnsurePages();
    ApplyMenuLanguage();
    const TMainControls& c = *FControls;
    // The link label follows the link's state at the moment of the call, so it reads SID_ONLINE or
    // SID_OFFLINE.
    c.link->SetCaption(
        LookupText(FLink->Online() ? QStringLiteral("SID_ONLINE") : QStringLiteral("SID_OFFLINE")));
    for (const auto& [control, key] : c.captions)
        control->SetCaption(LookupText(key));
    // Each phase button gets its text from its own Down state, so buttons held down read
    // SID_PHASE_ON and the rest SID_PHASE_OFF.
    for (const auto& buttons : c.phase)
        for (sk::TSkBmpButton* b : buttons)
            b->SetCaption(
                LookupText(b->Down() ? QStringLiteral("SID_PHASE_ON") : QStringLiteral("SID_PHASE_OFF")));
    for (eq::TMyPEQType8* peq : c.bandEditors) {
        // Nine type strings, i from 0 to 8 inclusive, with keys SID_EQ_TYPE0 through SID_EQ_TYPE8.
        for (int i = 0; i <= 8; ++i)
            peq->SetEqTypeString(LookupText(QStringLiteral("SID_EQ_TYPE%1").arg(i)), i);
        peq->SetBypassString(LookupText(QStringLiteral("SID_EQ_BYPASS")));
        // Called after the type and bypass strings are set, so the editor runs with the new texts.
        peq->ChangeLanguage();
    }
    FDynamicsPage->WriteTitles();
}

void TfmMain::ApplyMenuLanguage()
{
    // Object name of each menu item paired with its text key; MenuItem skips any name it does not
    // find, and "Connected" is handled below because its key depends on the link.
    static const char* const menu[][2] = {{"File", "SID_FILE"},
                                          {"Open", "SID_OPEN"},
                                          {"Save", "SID_SAVE"},
                                          {"Upload", "SID_UPLOAD"},
                                          {"Download", "SID_DOWNLOAD"},
                                          {"FactoryDefault", "SID_RETRUN_FACTORY"},
                                          {"Exit", "SID_EXIT"},
                                          {"BlockDiagram", "SID_BLOCK"},
                                          {"Connect", "SID_CONNECT"},
                                          {"ConnectHelp", "SID_CONNECT_HELP"},
                                          {"Lock", "SID_LOCK"},
                                          {"LockSetup", "SID_LOCK_SETUP"},
                                          {"SettingID", "SID_SET_ID"},
                                          {"NetworkSetup", "SID_SET_NETWORK"},
                                          {"TestTone", "SID_TEST_TONE"},
                                          {"Link", "SID_LINK"},
                                          {"Copy", "SID_COPY"},
                                          {"ChNameList", "SID_CH_NAME_LIST"},
                                          {"LanguageSel", "SID_LANGUAGE"},
                                          {"ChineseSimplified", "SID_CHINESE_SIMPLIFIED"},
                                          {"ChineseTraditional", "SID_CHINESE_TRODITIONAL"},
                                          {"English", "SID_ENGLISH"},
                                          {"Help", "SID_HELP"},
                                          {"Rs232Code", "SID_RS232_CODE"},
                                          {"About", "SID_ABOUT"}};
    for (const auto& m : menu)
        if (QAction* a = MenuItem(QString::fromLatin1(m[0])))
            a->setText(LookupText(QString::fromLatin1(m[1])));
    // Offline the item reads SID_CONNECT, online SID_DISCONNECT.
    if (QAction* a = MenuItem(QStringLiteral("Connected")))
        a->setText(
            LookupText(FLink->Online() ? QStringLiteral("SID_DISCONNECT") : QStringLiteral("SID_CONNECT")));
}

void TfmMain::LanguageClick(QAction* item)
{
    EnsurePages();
    if (!item)
        return;
    QString language;
    // The data is the tag BuildMenu gave the language items, 0, 1 or 2; any other value keeps
    // FLanguage, reapplies the captions and repaints the first band editor.
    switch (item->data().toInt()) {
    case 0:
        language = QStringLiteral("ChineseGB");
        break;
    case 1:
        language = QStringLiteral("ChineseBIG5");
        break;
    case 2:
        language = QStringLiteral("English");
        break;
    default:
        ApplyLanguage();
        FControls->bandEditors[0]->update();
        return;
    }
    // The menu ticks a checkable item before this runs: whether the language changes is read from
    // the language itself, and the ticks are set here whatever the menu did.
    const bool unchanged = language == FLanguage;
    FLanguage = language;
    // Only English uses Windows-1252; both Chinese choices, ChineseGB and ChineseBIG5, map to GBK.
    const CodePage page = language == u"English" ? CodePage::Windows1252 : CodePage::Gbk;
    // Names are reread only when the page really changes, e.g. ChineseGB to English; ChineseGB to
    // ChineseBIG5 keeps GBK and skips this.
    if (page != CurrentCodePage()) {
        SetCodePage(page);
        // ShowNames reads FUnit, so it is called only once a unit exists.
        if (FUnit)
            ShowNames(); // the device's bytes read anew in the new page
    }
    static const char* const items[3] = {"ChineseSimplified", "ChineseTraditional", "English"};
    // The tag is 0 to 2 here, since any other value returned above.
    const QString own = QString::fromLatin1(items[item->data().toInt()]);
    QAction* ownItem = MenuItem(own);
    // Only the clicked language's item ends up ticked; if it is not found, none is ticked.
    for (const char* n : items)
        if (QAction* a = MenuItem(QString::fromLatin1(n)))
            a->setChecked(a == ownItem);
    // When the language is unchanged, the ticks and code page are still settled but the caption
    // pass is skipped.
    if (unchanged)
        return;
    ApplyLanguage();
    FControls->bandEditors[0]->update();
}

} // namespace app
