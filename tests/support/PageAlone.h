// One page built alone: its rows of the layout tables on a bare form, bound to a recording context
// (its own model, refresh state and plots), not to the main window. The model's sink records the
// frames it is handed and the notices it gives.
#pragma once

#include "app/kit/MainLayout.h"
#include "app/main/LanguageTables.h"
#include "app/main/LayoutBuilder.h"
#include "app/pages/Page.h"
#include "controls/smooth/RoundEdit.h"
#include "curves/Plot.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "model/LUnitControl.h"
#include "proto/LCmd.h"
#include "support/SentFrame.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace testapp
{

inline const char* const kPageGraphNames[14] = {
    "fftDrawInA",     "fftDrawInB",    "fftDrawInC",    "fftDrawOut1",  "fftDrawOut2",
    "fftDrawOut3",    "fftDrawOut4",   "fftDrawOut5",   "fftDrawOut6",  "fftDrawGainIn",
    "fftDrawGainOut", "fftDrawGeqInA", "fftDrawGeqInB", "fftDrawGeqInC"};

// The model's sink: the frames it is handed and the notices it gives.
class RecordingSink final : public CommandSink
{
  public:
    void SendCommand(const LCmd& cmd, bool noCoalesce) override
    {
        sent.push_back({cmd.GetCode(), cmd.GetPayload(), noCoalesce});
    }
    int GetDeviceId() const override { return 1; }
    void Changed(const LChange& what) override { changes.push_back(what); }

    std::vector<SentFrame> sent;
    std::vector<LChange> changes;
};

// What a page may use, recorded: its own model (sending into a recording sink), a refresh state,
// plots over the graphs that were built, the texts asked for (given in English) and the band resets
// opened.
class RecordingContext final : public app::TPageContext
{
  public:
    explicit RecordingContext(fw::TForm& form)
    {
        unit.SetSink(&sink);
        for (std::size_t i = 0; i < FPlots.size(); ++i) {
            auto* g = form.Find<graph::LMyFFTDrawHpLp6dB>(QLatin1String(kPageGraphNames[i]));
            FPlots[i] = std::make_unique<Plot>(g);
            if (g)
                FPlots[i]->SetPhaseMode(false);
        }
    }
    ~RecordingContext() override { unit.SetSink(nullptr); }
    LUnitControl* Unit() const override { return &unit; }
    bool Updating() const override { return updating; }
    app::TQuietScope Quiet() override { return app::TQuietScope(updating); }
    Plot* Plots(int i) const override { return FPlots[std::size_t(i)].get(); }
    QString LookupText(const QString& key) const override
    {
        texts.push_back(key);
        return QString::fromStdString(app::LookupText("English", key.toStdString()));
    }
    void OpenBandReset(int target) override { resets.push_back(target); }
    int ScreenDpi() const override { return 96; }

    RecordingSink sink;
    mutable LUnitControl unit;
    bool updating = false;
    mutable std::vector<QString> texts;
    std::vector<int> resets;

  private:
    std::array<std::unique_ptr<Plot>, 14> FPlots;
};

// A bare form with the frame and the given layout pages, a recording context and page P bound to it.
// A suite that runs the page's timers on a fake clock sets the clock up before Build.
template <class P> class PageAlone : public ::testing::Test
{
  protected:
    void Build(std::initializer_list<int> layoutPages,
               const std::function<std::unique_ptr<P>(app::TPageContext&)>& make)
    {
        EnsureApp();
        form = std::make_unique<fw::TForm>();
        client = new fw::TControl(form.get());
        client->resize(app::kDesignWidth - app::kFrameWidth, app::kDesignHeight - app::kFrameHeight);
        app::TLayoutBuilder builder(*form, *client);
        builder.BuildFrame();
        for (int p : layoutPages)
            builder.BuildPage(p);
        context = std::make_unique<RecordingContext>(*form);
        page = make(*context);
        app::TControlBinder binder(*form);
        page->Bind(binder);
        ASSERT_TRUE(binder.Complete()) << binder.Missing().toStdString();
        page->Connect();
    }
    template <class T> T* Get(const QString& name)
    {
        T* c = form->Find<T>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    template <class T> T* Get(const char* name) { return Get<T>(QString::fromLatin1(name)); }
    // Types text over an edit's text and ends the entry with Enter (through the edit's key handling).
    void Type(const QString& edit, const QString& text)
    {
        auto* e = Get<fx::TRoundEdit>(edit);
        ASSERT_NE(e, nullptr);
        TypeOver(e->InnerEdit(), text);
        Key(e->InnerEdit(), Qt::Key_Return);
    }
    void Type(const char* edit, const QString& text) { Type(QString::fromLatin1(edit), text); }
    // As the refresher shows a change: the refresh state raised around the page's show.
    void Shown(const std::function<void()>& show)
    {
        const app::TQuietScope quiet = context->Quiet();
        show();
    }
    LUnitControl& Unit() { return context->unit; }
    std::vector<SentFrame>& Sent() { return context->sink.sent; }
    // The frames sent with one command code, in order.
    std::vector<SentFrame> Of(int code)
    {
        std::vector<SentFrame> out;
        for (const SentFrame& s : Sent())
            if (s.code == code)
                out.push_back(s);
        return out;
    }

    std::unique_ptr<fw::TForm> form;
    fw::TControl* client = nullptr;
    std::unique_ptr<RecordingContext> context;
    std::unique_ptr<P> page;
};

template <class P> std::function<std::unique_ptr<P>(app::TPageContext&)> MakePage()
{
    return [](app::TPageContext& c) { return std::make_unique<P>(c); };
}

// The layout pages of the nine channel pages and the Gain page.
inline constexpr std::initializer_list<int> kChannelLayoutPages = {0, 1, 2, 3, 4, 5, 6, 7, 8, app::kPageGain};

} // namespace testapp
