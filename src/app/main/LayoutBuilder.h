// TLayoutBuilder: builds the controls of the layout tables onto a form, with their looks: the frame,
// any page, and the skin pictures drawn onto what was built. The main window builds everything with
// it (the start's pages first, the others after the first frame); a test builds one page on a bare form. UI
// thread only.
#pragma once

#include "framework/Control.h"

#include <QList>
#include <vector>

class QWidget;

namespace app
{

struct Item;

class TLayoutBuilder
{
  public:
    // Rows without a parent go onto `client`; parents are found on `form` by name.
    TLayoutBuilder(fw::TForm& form, QWidget& client) : FForm(form), FClient(client) {}

    // The frame: top bar, page container, preset bar and frame pictures.
    void BuildFrame();
    // One page's graph and parameter boxes with their controls (after the frame).
    void BuildPage(int page);
    // The frame and the given pages, the preset bar over the pages' foot, then the skins.
    void BuildFrameAnd(const std::vector<int>& pages);
    // Further pages, after BuildFrameAnd, with their skins; gives the widgets made. Their boxes lie
    // over those built before: the caller stacks the pages.
    QList<QWidget*> BuildLater(const std::vector<int>& pages);
    // Button faces, fader thumbs, delay markers and the frame plate of what was built under the client
    // (or of the given widgets).
    void DrawSkins();
    void DrawSkins(const QList<QWidget*>& widgets);
    // One row; nullptr when its parent is missing.
    fw::TControl* BuildItem(const Item& item);

  private:
    QWidget* ParentOf(const QString& name);

    fw::TForm& FForm;
    QWidget& FClient;
    fw::TControl* FPresetBar = nullptr;
};

} // namespace app
