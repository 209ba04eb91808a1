// The device dialogs on a window whose commands go to a recorder: preset lists and name, link grid and
// copy, panel lock, channel names.
#include "app/dialogs/DeviceDialogs.h"
#include "TestApp.h"
#include "WindowFixture.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "base/CodePage.h"
#include "controls/panels/LedButtons.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/RoundEdit.h"
#include "model/LUnitControl.h"
#include "proto/Commands.h"
#include "proto/LCmd.h"
#include "session/LLinkSession.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cstring>

using namespace app;

namespace
{

using Sent = testapp::SentFrame;

// One key press per character, with the upper-cased code as key and the character as text. Unlike
// SetText, this passes through the edit's own key handling.
void Type(fx::TRoundEdit* e, const QString& text)
{
    for (QChar c : text)
        testapp::Key(e->InnerEdit(), QEvent::KeyPress, c.toUpper().unicode(), QString(c));
}

// An 8-byte field, zero-padded and cut at 8: "Vocal" gives its five bytes and three zeros, while
// "ABCDEFGH" fills all eight with no terminator.
std::vector<uint8_t> NameBytes(const char* text)
{
    std::vector<uint8_t> b(8, 0);
    for (size_t i = 0; i < 8 && text[i]; ++i)
        b[i] = uint8_t(text[i]);
    return b;
}

class DeviceDialogs : public testapp::WindowFixture
{
  protected:
    // Resets the state the tests share: code page, link groups, the view, open dialogs and the
    // sent and modal records.
    void SetUp() override
    {
        SetCodePage(CodePage::Windows1252);
        // Every channel its own group, every dialog closed.
        for (int ch = 0; ch < 9; ++ch)
            w->Unit()->SetLink(ch, uint16_t(1 << (ch < 3 ? ch : ch - 3)));
        // Refreshes the grid and captions from the words just set.
        w->View().ShowAllParams();
        for (QWidget* d : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TDialogForm*>(d))
                f->Close();
        sent.clear();
        modal.clear();
    }
    TDeviceDialogs& D() { return *w->DeviceDialogs(); }
    // Looks up a window control by its object name; it yields null for an unknown name.
    template <class T> T* Get(const char* name) { return w->Get<T>(QString::fromLatin1(name)); }
    // Sets the words without a frame and refreshes the view from them.
    void SetWords(std::initializer_list<std::pair<int, int>> words)
    {
        for (auto [ch, word] : words)
            w->Unit()->SetLink(ch, uint16_t(word));
        w->View().ShowAllParams();
        sent.clear();
    }
};

// ---- presets ----

TEST_F(DeviceDialogs, PresetListsHoldFixedRowsAndReplaceOneRow)
{
    TPresetList& store = *D().fmStorePreset->vledPresetName;
    TPresetList& recall = *D().fmRecallPreset->vledPresetName;
    // The store list holds U01 to U20; the recall list adds F00 in front, hence 21 rows.
    ASSERT_EQ(store.RowCount(), 20);
    ASSERT_EQ(recall.RowCount(), 21);
    EXPECT_EQ(store.RowText(0), "     U01=  Default Preset");
    EXPECT_EQ(recall.RowText(0), "     F00=  Default Preset");
    EXPECT_EQ(recall.RowText(20), "     U20=  Default Preset");
    const std::string storeBefore = store.ListText(), recallBefore = recall.ListText();
    // Each row is 27 characters, with the 14-byte name starting at column 11.
    EXPECT_EQ(storeBefore.size(), 20u * 27);

    // The model reports user preset 3: row U03 of both lists, nothing else.
    w->View().ShowPresetName(3, "Live          ");
    std::string expected = storeBefore;
    // Preset 3 is store row 2 and recall row 3, so only those 14 characters change.
    expected.replace(2 * 27 + 11, 14, "Live          ");
    EXPECT_EQ(store.ListText(), expected);
    expected = recallBefore;
    expected.replace(3 * 27 + 11, 14, "Live          ");
    EXPECT_EQ(recall.ListText(), expected);

    struct Case {
        const char* name;
        CodePage page;
        std::string bytes;
        std::string shown; // the row's 14 bytes
    };
    const Case cases[] = {
        {"bytes that do not round-trip", CodePage::Windows1252, "\x81\x8d\x8f\x90\x9d",
         "\x81\x8d\x8f\x90\x9d         "},
        {"longer than 14 bytes", CodePage::Windows1252, "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMN"},
        // Seven double-byte characters and one more: the cut keeps whole characters.
        {"double-byte cut", CodePage::Gbk, "a" + Utf8ToCodePage("前后左右上下中", CodePage::Gbk),
         "a" + Utf8ToCodePage("前后左右上下", CodePage::Gbk) + " "},
    };
    // In the GBK case, "a" plus six double-byte characters is 13 bytes. The seventh would end at
    // byte 15, past the 14-byte field, so it is dropped and one blank fills the field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCodePage(c.page);
        const std::string before = store.ListText();
        D().fmStorePreset->SetPresetName(0, c.bytes);
        EXPECT_EQ(store.Name(0), c.shown);
        // Only row 0's text may change; every row from byte 27 on is untouched.
        EXPECT_EQ(store.ListText().substr(27), before.substr(27));
    }
    SetCodePage(CodePage::Windows1252);
    // Puts every row back to the default name and the page to Windows-1252.
    for (int p = 1; p <= 20; ++p)
        w->View().ShowPresetName(p, "Default Preset");
}

TEST_F(DeviceDialogs, ChoosingARowOpensTheNameDialog)
{
    struct Case {
        const char* name;
        bool recall;
        int row;
        const char* title;
        int index;
    };
    // Store row n is U0n at index n-1. Recall row 1 is F00 at index 0, and recall row n+1 is U0n
    // at index n, so recall row 8 is U07 at index 7.
    const Case cases[] = {
        {"store row 7", false, 7, "U07 : ", 6},           {"store row 1", false, 1, "U01 : ", 0},
        {"recall row 1 (factory)", true, 1, "F00 : ", 0}, {"recall row 8", true, 8, "U07 : ", 7},
        {"recall row 21", true, 21, "U20 : ", 20},
    };
    TfmStoreName& name = *D().fmStoreName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfmPresetList& list = c.recall ? *D().fmRecallPreset : *D().fmStorePreset;
        list.ShowModal();
        list.vledPresetName->OnSelectCell(c.row);
        EXPECT_TRUE(name.IsShown());
        // The name dialog opens modeless over its list, so both stay open.
        EXPECT_FALSE(name.ShownModally());
        EXPECT_EQ(name.lTitle->Caption(), QString::fromLatin1(c.title));
        EXPECT_EQ(name.PresetIndex(), c.index);
        EXPECT_EQ(name.StoreMode(), c.recall ? 0 : 1);
        // Recall only names the preset, so its name edit is disabled.
        EXPECT_EQ(name.edName->Enabled(), !c.recall);
        EXPECT_EQ(name.edName->Text(), QStringLiteral("Default Preset"));
        name.bnCancelClick();
        EXPECT_FALSE(name.IsShown());
        EXPECT_TRUE(list.IsShown()) << "the list stays open for another choice";
        list.bnCancelClick();
        EXPECT_FALSE(list.IsShown());
    }
    // A click on the grid's title row chooses nothing.
    D().fmStorePreset->ShowModal();
    // y = 5 lies in the title row above the first preset row.
    testapp::ClickAt(D().fmStorePreset->vledPresetName, 20, 5);
    EXPECT_FALSE(name.IsShown());
    // One title row plus preset rows of kRowHeight: row 3 from the top is U03.
    testapp::ClickAt(D().fmStorePreset->vledPresetName, 20, 3 * TPresetList::kRowHeight + 5);
    EXPECT_EQ(name.lTitle->Caption(), QStringLiteral("U03 : "));
    name.Close();
    D().fmStorePreset->Close();
}

TEST_F(DeviceDialogs, OfflineStoreAndRecallChangeNothing)
{
    TfmStoreName& name = *D().fmStoreName;
    D().fmStorePreset->ShowModal();
    D().fmStorePreset->vledPresetNameSelectCell(3);
    name.edName->SetText(QString());
    Type(name.edName, QStringLiteral("Live"));
    // keyClick goes to the window that has focus, so the test first waits for the name dialog to
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&name));
    // Return acts as OK: the name is padded, and both the name dialog and the list close.
    QTest::keyClick(name.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(name.edName->Text(), QStringLiteral("Live          "));
    EXPECT_FALSE(name.IsShown());
    EXPECT_FALSE(D().fmStorePreset->IsShown());
    // Nothing was stored, so no list shows the name.
    EXPECT_EQ(D().fmStorePreset->vledPresetName->Name(2), "Default Preset");
    EXPECT_EQ(D().fmRecallPreset->vledPresetName->Name(3), "Default Preset");

    D().fmRecallPreset->ShowModal();
    D().fmRecallPreset->vledPresetNameSelectCell(1);
    name.btnOKClick();
    EXPECT_FALSE(name.IsShown());
    EXPECT_FALSE(D().fmRecallPreset->IsShown());
    // Offline neither the store nor the recall sends a frame.
    EXPECT_TRUE(sent.empty());
}

TEST_F(DeviceDialogs, StoreAndRecallButtonsOpenTheListsModally)
{
    // The handlers are called with a null sender; the modal record keeps the order of the
    // ShowModal calls.
    Get<fw::TControl>("bStore")->OnClick(nullptr);
    Get<fw::TControl>("bRecall")->OnClick(nullptr);
    ASSERT_EQ(modal.size(), 2u);
    EXPECT_EQ(modal[0], D().fmStorePreset.get());
    EXPECT_EQ(modal[1], D().fmRecallPreset.get());
    EXPECT_EQ(D().fmStorePreset->windowTitle(), QStringLiteral("Store Preset"));
    EXPECT_EQ(D().fmRecallPreset->lPresetSelect->Caption(), QStringLiteral("Recall Preset"));
    D().fmStorePreset->Close();
    D().fmRecallPreset->Close();
}

// ---- link and copy ----

TEST_F(DeviceDialogs, LinkGridStartsWithEveryChannelLeadingItself)
{
    TfmLinkSel& d = *D().fmLinkSel;
    // A button exists only at or below the diagonal within one side; there is none above it and
    // none across inputs and outputs.
    for (const char* n : {"rzbALinkInA", "rzbCLinkInA", "rzbCLinkInB", "rzb4LinkOut2", "rzb6LinkOut6"})
        EXPECT_NE(d.FindComponent(QString::fromLatin1(n)), nullptr) << n;
    EXPECT_EQ(d.FindComponent(QStringLiteral("rzbALinkInB")), nullptr);
    EXPECT_EQ(d.FindComponent(QStringLiteral("rzb1LinkOut2")), nullptr);
    // Inputs span rows and columns 0 to 2, outputs 3 to 8; only the diagonal (every channel
    // leading itself) starts down.
    for (int row = 0; row < 9; ++row)
        for (int col = row < 3 ? 0 : 3; col <= row; ++col) {
            EXPECT_EQ(d.GridButton(row, col)->Down(), row == col) << row << "," << col;
            EXPECT_TRUE(d.GridButton(row, col)->Enabled()) << row << "," << col;
        }
}

TEST_F(DeviceDialogs, JoiningAGroupFreesTheMembersOfTheJoiningChannel)
{
    // Output 4 in the group of output 3.
    SetWords({{5, 12}, {6, 0}});
    TfmLinkSel& d = *D().fmLinkSel;
    d.Show();
    EXPECT_TRUE(d.GridButton(6, 5)->Down());
    // Output 3 joins a group, so its own member, output 4, is freed to lead itself.
    d.ClickGridButton(5, 4); // output 3 joins output 2
    EXPECT_TRUE(d.GridButton(5, 4)->Down());
    EXPECT_TRUE(d.GridButton(6, 6)->Down()) << "output 4 leads itself again";
    // Output 3 is now a member, so no output can join it and its column is disabled.
    for (int row = 6; row <= 8; ++row)
        EXPECT_FALSE(d.GridButton(row, 5)->Enabled()) << row;
    EXPECT_TRUE(d.GridButton(7, 6)->Enabled());
    // A disabled button cannot be chosen.
    d.ClickGridButton(7, 5);
    EXPECT_FALSE(d.GridButton(7, 5)->Down());
    d.bnExitClick();
}

TEST_F(DeviceDialogs, SetWritesChangedWordsInLeaderOrderOffline)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> words;
        std::vector<std::pair<int, int>> clicks; // row, column
        std::vector<Sent> frames;
    };
    const Case cases[] = {
        {"output 2 leaves the group of output 1",
         {{3, 7}, {4, 0}, {5, 0}},
         {{4, 4}},
         {{proto::kLink, {3, 5}, true}, {proto::kLink, {4, 2}, true}}},
        {"output 3 joins output 2, output 4 freed",
         {{5, 12}, {6, 0}},
         {{5, 4}},
         {{proto::kLink, {4, 6}, true}, {proto::kLink, {5, 0}, true}, {proto::kLink, {6, 8}, true}}},
        {"input C joins input A", {}, {{2, 0}}, {{proto::kLink, {0, 5}, true}, {proto::kLink, {2, 0}, true}}},
    };
    TfmLinkSel& d = *D().fmLinkSel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A full reset per case, so each case's words start from every channel leading itself.
        SetUp();
        for (auto [ch, word] : c.words)
            w->Unit()->SetLink(ch, uint16_t(word));
        w->View().ShowAllParams();
        sent.clear();
        d.ShowModal();
        for (auto [row, col] : c.clicks)
            d.ClickGridButton(row, col);
        d.bnSetClick();
        // Changed words only, in channel order, as the case lists them; offline no copy frame is
        // sent.
        EXPECT_EQ(sent, c.frames);
        EXPECT_FALSE(d.IsShown());
        EXPECT_EQ(w->CurrentPage(), 11) << "the Gain page is shown";
        // After Set the model holds exactly the grid's words.
        for (int ch = 0; ch < 9; ++ch)
            EXPECT_EQ(w->Unit()->GetLink(ch), d.GridWord(ch)) << ch;
    }
}

TEST_F(DeviceDialogs, SetCopiesANewMemberOfflineAndCaptionsItsButton)
{
    w->Unit()->SetGain(3, 100);
    w->Unit()->SetGain(4, 20);
    sent.clear();
    TfmLinkSel& d = *D().fmLinkSel;
    d.ShowModal();
    d.ClickGridButton(4, 3);
    d.bnSetClick();
    // Offline the new member takes the leader's settings in the model itself, while only the link
    // frames are sent.
    EXPECT_EQ(w->Unit()->GetGain(4), 100) << "output 2 took output 1's settings";
    EXPECT_EQ(sent, (std::vector<Sent>{{proto::kLink, {3, 3}, true}, {proto::kLink, {4, 0}, true}}));
    EXPECT_EQ(Get<fw::TControl>("rzbMenuOut2")->Caption(), QStringLiteral("2=1"));
    EXPECT_EQ(Get<fw::TControl>("rzbMenuOut1")->Caption(), QStringLiteral("Out1"));
    // Output 2 no longer leads: its overlays are hidden and off.
    for (const char* n : {"vrbShow2Gain", "vrbShow2Out1", "vrbShow2Out3", "vrbShow2Out6"}) {
        auto* b = Get<sk::TLedPowerButton>(n);
        ASSERT_NE(b, nullptr) << n;
        EXPECT_FALSE(b->Visible()) << n;
        EXPECT_FALSE(b->Active()) << n;
    }
    EXPECT_TRUE(Get<fw::TControl>("vrbShow1Gain")->Visible());
}

TEST_F(DeviceDialogs, ExitRestoresTheGridOnlyAfterAChange)
{
    TfmLinkSel& d = *D().fmLinkSel;
    d.ShowModal();
    // Two changes, so LinkChanged is true when Exit is pressed.
    d.ClickGridButton(1, 0);
    d.ClickGridButton(7, 3);
    EXPECT_TRUE(d.LinkChanged());
    d.bnExitClick();
    EXPECT_FALSE(d.IsShown());
    // Exit after a change puts the grid back to the model's words.
    for (int ch = 0; ch < 9; ++ch)
        EXPECT_EQ(d.GridWord(ch), w->Unit()->GetLink(ch)) << ch;
    EXPECT_TRUE(sent.empty());

    // A change left over from an earlier showing is not this showing's change.
    d.ShowModal();
    d.ClickGridButton(1, 0);
    // Showing again forgets the earlier change, so the Exit below leaves the grid as it is.
    d.ShowModal();
    EXPECT_FALSE(d.LinkChanged());
    d.bnExitClick();
    EXPECT_TRUE(d.GridButton(1, 0)->Down());
    // A full view refresh rebuilds the grid from the model.
    w->View().ShowAllParams();
    EXPECT_TRUE(d.GridButton(1, 1)->Down());
}

TEST_F(DeviceDialogs, ChannelButtonCaptions)
{
    struct Case {
        int a, b;
        const char* button;
        const char* caption;
    };
    // With a equal to b the button shows the channel's own name; otherwise it shows "b=a" with the
    // channels' short names, e.g. (3, 4) gives "2=1".
    const Case cases[] = {{3, 4, "rzbMenuOut2", "2=1"},
                          {4, 4, "rzbMenuOut2", "Out2"},
                          {1, 1, "rzbMenuInB", "InB"},
                          {0, 1, "rzbMenuInB", "B=A"},
                          {0, 2, "rzbGeqSelInC", "C=A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        w->SetChannelMenuCaption(c.a, c.b);
        EXPECT_EQ(Get<fw::TControl>(c.button)->Caption(), QString::fromLatin1(c.caption));
    }
    // Also refreshes the GEQ selector for B, and leaves B and C showing their own names.
    w->SetChannelMenuCaption(1, 1);
    EXPECT_EQ(Get<fw::TControl>("rzbGeqSelInB")->Caption(), QStringLiteral("InB"));
    w->SetChannelMenuCaption(2, 2);
}

TEST_F(DeviceDialogs, CopyDialogNeedsTwoDifferentChosenChannels)
{
    TfmCopy& d = *D().fmCopy;
    EXPECT_EQ(d.cbInSource->Text(), QStringLiteral("InA"));
    EXPECT_EQ(d.cbInDestination->Text(), QStringLiteral("InB"));
    EXPECT_EQ(d.cbOutDestination->Text(), QStringLiteral("Out2"));
    // Input B leads input C: a copy onto B reaches its whole group.
    SetWords({{1, 6}, {2, 0}});
    w->Unit()->SetGain(0, 50);
    w->Unit()->SetGain(1, 10);
    w->Unit()->SetGain(2, 11);
    w->Unit()->SetGain(5, 77);
    sent.clear();
    struct Case {
        const char* name;
        sk::TSkBmpButton* button;
        int source, target;
    };
    // Item -1 means no choice in that combo; none of these cases may change one byte of the model.
    const Case cases[] = {
        {"no source", d.bnInChCopy, -1, 1},
        {"no target", d.bnOutChCopy, 0, -1},
        {"onto itself", d.bnInChCopy, 2, 2},
    };
    const ParamImage before = w->Unit()->GetImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool out = c.button == d.bnOutChCopy;
        (out ? d.cbOutSource : d.cbInSource)->SetItemIndex(c.source);
        (out ? d.cbOutDestination : d.cbInDestination)->SetItemIndex(c.target);
        c.button->OnClick(c.button);
        EXPECT_EQ(std::memcmp(&before, &w->Unit()->GetImage(), sizeof before), 0);
    }
    d.cbInSource->SetItemIndex(0);
    d.cbInDestination->SetItemIndex(1);
    // Input A onto B: both B and its member C take A's gain of 50.
    d.bnInChCopy->OnClick(d.bnInChCopy);
    EXPECT_EQ(w->Unit()->GetGain(1), 50);
    EXPECT_EQ(w->Unit()->GetGain(2), 50);
    // Output item 2 is channel 5 and item 5 is channel 8, so channel 8 takes channel 5's gain of
    // 77.
    d.cbOutSource->SetItemIndex(2);
    d.cbOutDestination->SetItemIndex(5);
    d.bnOutChCopy->OnClick(d.bnOutChCopy);
    EXPECT_EQ(w->Unit()->GetGain(8), 77);
    // Offline, copies change the model only.
    EXPECT_TRUE(sent.empty());
    // Puts the combos back to the choices the dialog started with.
    d.cbOutSource->SetItemIndex(0);
    d.cbOutDestination->SetItemIndex(1);
}

TEST_F(DeviceDialogs, MenusOpenTheDialogs)
{
    for (const char* item : {"Link", "Copy", "Lock", "LockSetup", "ChNameList"})
        w->MenuItem(QString::fromLatin1(item))->trigger();
    const std::vector<TDialogForm*> expected = {D().fmLinkSel.get(), D().fmCopy.get(), D().fmLockSetup.get(),
                                                D().fmLockSetup.get(), D().fmChNameList.get()};
    EXPECT_EQ(modal, expected);
    EXPECT_EQ(D().fmLinkSel->windowTitle(), QStringLiteral("Link Selection"));
    EXPECT_EQ(D().fmCopy->windowTitle(), QStringLiteral("Channel Copy"));
}

TEST_F(DeviceDialogs, PresetLabelsShowTheNameInTheLanguagesCodePage)
{
    struct Case {
        const char* item; // language menu item
        CodePage page;
        QString name;
    };
    const Case cases[] = {
        {"ChineseSimplified", CodePage::Gbk, QStringLiteral("现场演出")},
        // Bytes 0x80..0x9F, where Windows-1252 and Latin-1 part.
        {"English", CodePage::Windows1252, QStringLiteral("\u201CLive\u201D \u20AC5")},
    };
    auto* number = Get<fw::TControl>("lbPstNum");
    auto* label = Get<fw::TControl>("lbPstName");
    const auto before = w->Unit()->GetPresetName();
    const std::vector<uint8_t> saved(before.begin(), before.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The language menu item switches the code page as well.
        w->LanguageClick(w->MenuItem(QString::fromLatin1(c.item)));
        ASSERT_EQ(CurrentCodePage(), c.page);
        // The 14 bytes a store hands over: the name in the page, padded with blanks.
        const std::string bytes =
            FitCodePageField(Utf8ToCodePage(c.name.toStdString(), c.page), 14, ' ', c.page);
        ASSERT_EQ(bytes.size(), 14u);
        w->View().SetPresetLabels("U03", bytes);
        EXPECT_EQ(number->Caption(), QStringLiteral("U03"));
        const QString shown = label->Caption();
        // The label shows the decoded name padded, hence trimmed() here.
        EXPECT_EQ(shown.trimmed(), c.name);
        // The full refresh shows the model's name the same way.
        w->Unit()->SetPresetName(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), 14));
        w->View().ShowAllParams();
        EXPECT_EQ(label->Caption(), shown);
    }
    // Language and preset name go back to their state before the test.
    w->LanguageClick(w->MenuItem(QStringLiteral("English")));
    w->Unit()->SetPresetName(saved);
}

// ---- panel lock ----

TEST_F(DeviceDialogs, LockSetupShowsTheDefaultPasswordAndUpperCases)
{
    TfmLockSetup& d = *D().fmLockSetup;
    d.ShowModal();
    EXPECT_EQ(d.edName->Text(), QStringLiteral("4719"));
    d.edName->SetText(QString());
    // Typed lower case, shown upper case in both the edit and the password bytes.
    Type(d.edName, QStringLiteral("ab1c"));
    EXPECT_EQ(d.edName->Text(), QStringLiteral("AB1C"));
    EXPECT_EQ(PasswordText(*d.edName), "AB1C");
    d.Close();
    // Each showing starts from the default, not from what was typed before.
    d.ShowModal();
    EXPECT_EQ(d.edName->Text(), QStringLiteral("4719")) << "not the one typed last";
    // Offline: nothing sent, and the user is told why.
    d.btnOKClick();
    EXPECT_FALSE(d.IsShown());
    ASSERT_FALSE(modal.empty());
    EXPECT_EQ(modal.back(), w->Dialogs()->fmInformation.get());
    EXPECT_EQ(w->Dialogs()->fmInformation->lbMessage->Caption(), QStringLiteral("No device connected !!"));
    EXPECT_TRUE(sent.empty());
    w->Dialogs()->fmInformation->Close();
}

// The machine's answer polling, stepped by hand: the session's real timers are stopped at each step.
class UnlockPrompt : public DeviceDialogs
{
  protected:
    // Closing the link clears any operation left over from an earlier test, and stopping the
    // timers means only the explicit OnTimer calls move the machine.
    void SetUp() override
    {
        DeviceDialogs::SetUp();
        // No operation of an earlier case goes on.
        w->Session().Machine.OnLinkClosed(false);
        StopTimers();
    }
    // Submitting starts the machine's timers, which are stopped again so that Tick alone drives
    // it.
    void Submit(const QString& typed)
    {
        TfmLockPassWord& d = *D().fmLockPassWord;
        d.edName->SetText(QString());
        Type(d.edName, typed);
        d.btnOKClick();
        StopTimers();
    }
    // Each tick is one Check firing, the step in which the machine looks for the answer.
    void Tick(int count)
    {
        for (int i = 0; i < count; ++i) {
            w->Session().Machine.OnTimer(LSyncTimer::Check);
            StopTimers();
        }
    }
    // Builds the device's answer to a password submit, payload {0, result}, and feeds it to the
    // machine as if it had arrived; the tests use 1 for accepted and 0 for rejected.
    void Answer(int result)
    {
        LCmd reply(uint8_t(w->Session().GetDeviceId()), proto::kPassSubmit);
        reply.GetPayload() = {0, uint8_t(result)};
        w->Session().Machine.DispatchReply(reply);
    }
    void StopTimers()
    {
        for (LSyncTimer t : {LSyncTimer::Check, LSyncTimer::Cmd, LSyncTimer::Disconnect})
            w->Session().StopTimer(t);
    }
    bool Open() { return D().fmLockPassWord->IsShown(); }
};

TEST_F(UnlockPrompt, OpensWithStarsAndUpperCases)
{
    TfmLockPassWord& d = *D().fmLockPassWord;
    w->View().ShowUnlockPrompt();
    EXPECT_TRUE(Open());
    EXPECT_EQ(d.edName->Text(), QStringLiteral("****"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("UnLock Setting"));
    d.edName->SetText(QString());
    Type(d.edName, QStringLiteral("x9z"));
    EXPECT_EQ(PasswordText(*d.edName), "X9Z");
    w->View().CloseUnlockPrompt();
    EXPECT_FALSE(Open());
}

TEST_F(UnlockPrompt, AcceptedOnTheThirdTick)
{
    w->View().ShowUnlockPrompt();
    Submit(QStringLiteral("ab12"));
    Tick(2);
    EXPECT_TRUE(Open());
    // The answer lands after two ticks; the third tick reads it, and the read is started by the
    // Cmd timer after that.
    Answer(1);
    Tick(1);
    EXPECT_TRUE(Open()) << "the read starts 100 ms later";
    w->Session().Machine.OnTimer(LSyncTimer::Cmd);
    StopTimers();
    EXPECT_FALSE(Open());
}

TEST_F(UnlockPrompt, NoAnswerEndsAfterThirtyOneTicks)
{
    w->View().ShowUnlockPrompt();
    Submit(QStringLiteral("ab12"));
    // Thirty ticks without an answer keep the prompt open; the thirty-first gives up and closes
    // it.
    Tick(30);
    EXPECT_TRUE(Open());
    Tick(1);
    EXPECT_FALSE(Open());
}

TEST_F(UnlockPrompt, RejectedThenAcceptedWaitsAfresh)
{
    TfmLockPassWord& d = *D().fmLockPassWord;
    w->View().ShowUnlockPrompt();
    Submit(QStringLiteral("0000"));
    // A rejection after 20 ticks keeps the prompt open and masks the edit again.
    Tick(20);
    Answer(0);
    Tick(1);
    EXPECT_TRUE(Open());
    EXPECT_EQ(d.edName->Text(), QStringLiteral("****"));
    Submit(QStringLiteral("ab12"));
    // The count restarts with the second submit, so 30 more ticks still leave it open.
    Tick(30);
    EXPECT_TRUE(Open()) << "the second submit counts from zero";
    Answer(1);
    Tick(1);
    w->Session().Machine.OnTimer(LSyncTimer::Cmd);
    StopTimers();
    EXPECT_FALSE(Open());
}

TEST_F(UnlockPrompt, CancelClosesThePrompt)
{
    w->View().ShowUnlockPrompt();
    // Cancel closes the prompt at once, without a tick.
    D().fmLockPassWord->bnCancelClick();
    StopTimers();
    EXPECT_FALSE(Open());
}

// ---- channel names ----

TEST_F(DeviceDialogs, NameListSendsOnlyChangedNames)
{
    w->Unit()->SetChannelName(0, std::span<const uint8_t, 8>(NameBytes("Vocal").data(), 8));
    // A full 8-byte name with no zero byte must still show all eight characters.
    w->Unit()->SetChannelName(4, std::span<const uint8_t, 8>(NameBytes("ABCDEFGH").data(), 8));
    sent.clear();
    TfmChNameList& d = *D().fmChNameList;
    w->MenuItem(QStringLiteral("ChNameList"))->trigger();
    EXPECT_EQ(d.Edits[0]->Text(), QStringLiteral("Vocal"));
    EXPECT_EQ(d.Edits[4]->Text(), QStringLiteral("ABCDEFGH")) << "all eight characters";
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Channel Name"));
    // Row 0 emptied and row 7 retyped; no other row is touched.
    testapp::TypeOver(d.Edits[0]->InnerEdit(), QString());
    d.Edits[7]->SetText(QString());
    Type(d.Edits[7], QStringLiteral("50%"));
    d.btnOKClick();
    std::vector<uint8_t> empty = NameBytes(""), pct = NameBytes("50%");
    // Each channel-name frame is the channel index followed by the 8-byte field, and only the two
    // changed rows are sent.
    empty.insert(empty.begin(), 0);
    pct.insert(pct.begin(), 7);
    EXPECT_EQ(sent,
              (std::vector<Sent>{{proto::kChannelName, empty, true}, {proto::kChannelName, pct, true}}));
    // Channel 7 is output 5, so its matrix label and menu hint take the new name.
    EXPECT_EQ(Get<fw::TControl>("lbMatrixChNameOut5")->Caption(), QStringLiteral("50%"));
    EXPECT_EQ(Get<fw::TControl>("rzbMenuOut5")->Hint(), QStringLiteral("50%"));
    EXPECT_FALSE(d.IsShown());
}

TEST_F(DeviceDialogs, NameListKeepsNamesTheCodePageCannotShow)
{
    struct Case {
        const char* name;
        CodePage page;
        std::string bytes; // channel InC's name from the device
        QString shown;
    };
    // A byte Windows-1252 leaves undefined, and a GBK lead byte with no trail, both show as '?'.
    const Case cases[] = {
        {"byte Windows-1252 does not define", CodePage::Windows1252, "Kick\x81", QStringLiteral("Kick?")},
        {"double-byte character cut from its trail", CodePage::Gbk,
         Utf8ToCodePage("声道一", CodePage::Gbk) + "\xD6", QStringLiteral("声道一?")},
    };
    TfmChNameList& d = *D().fmChNameList;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCodePage(c.page);
        std::array<uint8_t, 8> field{};
        // The rest of the 8-byte field stays zero.
        std::copy(c.bytes.begin(), c.bytes.end(), field.begin());
        w->Unit()->SetChannelName(2, field);
        w->Unit()->SetChannelName(5, std::span<const uint8_t, 8>(NameBytes("Out3").data(), 8));
        sent.clear();
        d.ShowModal();
        ASSERT_EQ(d.Edits[2]->Text(), c.shown);
        // Another row edited, InC's left alone: only the edited row goes out, InC keeps its bytes.
        testapp::TypeOver(d.Edits[5]->InnerEdit(), QStringLiteral("Bass"));
        // InC's row, untouched, shows '?', yet it is not sent and the model keeps its raw bytes.
        d.btnOKClick();
        std::vector<uint8_t> bass = NameBytes("Bass");
        bass.insert(bass.begin(), 5);
        EXPECT_EQ(sent, (std::vector<Sent>{{proto::kChannelName, bass, true}}));
        const auto kept = w->Unit()->GetChannelName(2);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), field.begin()));

        // Typed over, the row is the user's new name.
        sent.clear();
        d.ShowModal();
        // Once typed over, the row counts as changed and goes out.
        testapp::TypeOver(d.Edits[2]->InnerEdit(), QStringLiteral("Kick"));
        d.btnOKClick();
        std::vector<uint8_t> kick = NameBytes("Kick");
        kick.insert(kick.begin(), 2);
        EXPECT_EQ(sent, (std::vector<Sent>{{proto::kChannelName, kick, true}}));
    }
    SetCodePage(CodePage::Windows1252);
}

TEST_F(DeviceDialogs, SingleNameDialogAlwaysSends)
{
    TfmChannelName& d = *D().fmChannelName;
    w->Unit()->SetChannelName(4, std::span<const uint8_t, 8>(NameBytes("Mid").data(), 8));
    w->View().ShowAllParams();
    sent.clear();
    auto* label = Get<fw::TControl>("lbMatrixChNameOut2");
    // The matrix label opens the dialog for its channel, here channel 4, output 2.
    ASSERT_TRUE(label->OnClick);
    label->OnClick(label);
    ASSERT_EQ(modal.size(), 1u);
    EXPECT_EQ(d.lbChannel->Caption(), QStringLiteral("Out2 :"));
    EXPECT_EQ(d.edName->Text(), QStringLiteral("Mid"));
    // The single-name dialog sends on OK even when the name did not change.
    d.btnOKClick();
    std::vector<uint8_t> mid = NameBytes("Mid");
    mid.insert(mid.begin(), 4);
    EXPECT_EQ(sent, (std::vector<Sent>{{proto::kChannelName, mid, true}}));

    struct Case {
        const char* name;
        const char* text;
        const char* shown;
    };
    // Blanks and carriage returns after the text are dropped, and a long name is cut to 8
    // characters.
    const Case cases[] = {{"short", "Sub", "Sub"},
                          {"blanks after the ninth character", "ABCDEFG  \r\r", "ABCDEFG"},
                          {"long", "ABCDEFGHIJK", "ABCDEFGH"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.SetNameText(QString::fromLatin1(c.text));
        EXPECT_EQ(d.edName->Text(), QString::fromLatin1(c.shown));
    }
    d.SetChannel(0);
    EXPECT_EQ(d.lbChannel->Caption(), QStringLiteral("InA :"));
}

TEST_F(DeviceDialogs, DoubleByteNamesAreCutOnACharacterBoundary)
{
    SetCodePage(CodePage::Gbk);
    struct Case {
        const char* name;
        const char* text;
        std::string bytes;
    };
    // GBK characters take 2 bytes. "ab" plus three characters is 8 bytes and fits; "a" plus four
    // would be 9, so the last character is dropped and the 7 bytes are zero-padded to 8.
    const Case cases[] = {
        {"fits", "ab声道一", Utf8ToCodePage("ab声道一", CodePage::Gbk)},
        {"would split", "a声道一二", Utf8ToCodePage("a声道一", CodePage::Gbk)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const app::NameBytes f = ChannelNameBytes(QString::fromUtf8(c.text));
        std::string expected = c.bytes;
        expected.resize(8, '\0');
        EXPECT_EQ(std::string(f.begin(), f.end()), expected);
    }
}

} // namespace

// The dialogs are built when first needed: names the machine showed before are in the lists then, the
// last one shown for a preset winning.
TEST(DeviceDialogsBuiltLate, ShowThePresetNamesShownBeforeThem)
{
    testapp::EnsureApp();
    SetCodePage(CodePage::Windows1252);
    TfmMain window;
    // Names shown before the dialogs exist are remembered; for preset 3 the second name, "Stage",
    // wins.
    window.View().ShowPresetName(3, "Live          ");
    window.View().ShowPresetName(3, "Stage         ");
    window.View().ShowPresetName(20, "Last          ");
    // Preset 21 is past U20 and does not overwrite the row for preset 20.
    window.View().ShowPresetName(21, "Beyond        ");
    TDeviceDialogs& d = *window.DeviceDialogs();
    EXPECT_EQ(d.fmStorePreset->vledPresetName->Name(2), "Stage         ");
    EXPECT_EQ(d.fmRecallPreset->vledPresetName->Name(3), "Stage         ");
    EXPECT_EQ(d.fmStorePreset->vledPresetName->Name(19), "Last          ");
    EXPECT_EQ(d.fmRecallPreset->vledPresetName->Name(20), "Last          ");
    // Shown after the build, a name goes straight to the lists.
    window.View().ShowPresetName(1, "First         ");
    EXPECT_EQ(d.fmRecallPreset->vledPresetName->Name(1), "First         ");
    window.SetExitConfirmed(true);
}

// A new window builds the link dialog only (its grid holds the link state the window shows); the
// other device dialogs come with the first that is needed and take over that link dialog, grid and all.
TEST(DeviceDialogsBuiltLate, TheLinkDialogComesFirstAndIsKept)
{
    testapp::EnsureApp();
    // The dialogs of a kind alive (other tests' windows keep theirs): this window's are the increase.
    auto alive = [](auto* kind) {
        using T = std::remove_pointer_t<decltype(kind)>;
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += dynamic_cast<T*>(w) != nullptr;
        return n;
    };
    const int links = alive((TfmLinkSel*)nullptr), names = alive((TfmStoreName*)nullptr),
              locks = alive((TfmLockPassWord*)nullptr), lists = alive((TfmChNameList*)nullptr);
    TfmMain window;
    // Word 0b110 is bits 1 and 2: output 2 leads output 3, whose word is 0.
    window.Unit()->SetLink(4, 0b110); // output 2 leads output 3
    window.Unit()->SetLink(5, 0);
    window.View().ShowAllParams();
    // Building the window and refreshing it creates one link dialog and none of the other dialogs.
    EXPECT_EQ(alive((TfmLinkSel*)nullptr), links + 1);
    EXPECT_EQ(alive((TfmStoreName*)nullptr), names);
    EXPECT_EQ(alive((TfmLockPassWord*)nullptr), locks);
    EXPECT_EQ(alive((TfmChNameList*)nullptr), lists);
    TfmLinkSel* link = window.LinkDialog();
    // The early link dialog already shows the group: output 3 in output 2's column.
    EXPECT_TRUE(link->GridButton(5, 4)->Down());
    TDeviceDialogs& d = *window.DeviceDialogs();
    // Building the device dialogs reuses the window's link dialog: the same pointer, and still
    // only one more link dialog.
    EXPECT_EQ(d.fmLinkSel.get(), link);
    EXPECT_EQ(window.LinkDialog(), link);
    EXPECT_EQ(alive((TfmLinkSel*)nullptr), links + 1);
    EXPECT_EQ(alive((TfmStoreName*)nullptr), names + 1);
    EXPECT_TRUE(d.fmLinkSel->GridButton(5, 4)->Down());
    window.SetExitConfirmed(true);
}

namespace
{

// The link grid's host, recording what the grid asks of it; no window.
class RecordingLinkHost final : public TLinkSelHost
{
  public:
    // No owner window, and keys come back as their own text, so the grid can run with no window at
    // all.
    QWidget* DialogOwner() override { return nullptr; }
    QString LookupText(const QString& key) const override { return key; }
    // Records each word set the grid hands over; the return value decides whether the grid goes on
    // to show leaders and the gain page.
    bool ApplyLinkWords(const std::array<uint16_t, kChannelCount>& w) override
    {
        applied.push_back(w);
        return accept;
    }
    int LinkWord(int ch) const override { return words[std::size_t(ch)]; }
    void ShowLeader(int ch, bool leads) override { leaders.emplace_back(ch, leads); }
    void SetChannelMenuCaption(int a, int b) override { captions.emplace_back(a, b); }
    void ShowGainPage() override { ++gainPages; }

    bool accept = true;
    // Inputs on bits 0 to 2 and outputs on bits 0 to 5, each holding only its own bit.
    std::array<int, 9> words{1, 2, 4, 1, 2, 4, 8, 16, 32}; // every channel leads itself
    std::vector<std::array<uint16_t, kChannelCount>> applied;
    std::vector<std::pair<int, bool>> leaders;
    std::vector<std::pair<int, int>> captions;
    int gainPages = 0;
};

} // namespace

// The grid is built over its host alone: Set hands the host the words, then shows the leaders and
// opens the gain page only when the host applied them; Exit after a change shows the host's words.
TEST(LinkGridAlone, SetAndExitGoThroughItsHost)
{
    testapp::EnsureApp();
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        RecordingLinkHost host;
        host.accept = accept;
        TfmLinkSel d(&host);
        // Input C (row 2) joins A (column 0), so A's word becomes 1 | 4 = 5 and C's 0; every other
        // word stays the same.
        d.ClickGridButton(2, 0); // input C joins input A
        d.bnSetClick();
        ASSERT_EQ(host.applied.size(), 1u);
        EXPECT_EQ(host.applied[0], (std::array<uint16_t, kChannelCount>{5, 2, 0, 1, 2, 4, 8, 16, 32}));
        std::vector<std::pair<int, bool>> leaders;
        std::vector<std::pair<int, int>> captions;
        // Once the words are applied, every channel is reported as leading or not, and each leader
        // gets its own caption. C, now a member, gets no caption call from the grid.
        if (accept)
            for (int ch = 0; ch < 9; ++ch) {
                leaders.emplace_back(ch, ch != 2);
                if (ch != 2)
                    captions.emplace_back(ch, ch);
            }
        EXPECT_EQ(host.leaders, leaders);
        EXPECT_EQ(host.captions, captions);
        // A refused apply shows nothing and opens no gain page.
        EXPECT_EQ(host.gainPages, accept ? 1 : 0);
    }

    RecordingLinkHost host;
    // Output 1 leads output 2 in the host's words, which differ from the grid's starting diagonal.
    host.words[3] = 3; // output 1 leads output 2
    host.words[4] = 0;
    TfmLinkSel d(&host);
    d.ClickGridButton(1, 0);
    // Exit after a change shows the host's words and hands the host nothing.
    d.bnExitClick();
    for (int ch = 0; ch < 9; ++ch)
        EXPECT_EQ(d.GridWord(ch), host.words[std::size_t(ch)]) << ch;
    EXPECT_TRUE(host.applied.empty());
}
