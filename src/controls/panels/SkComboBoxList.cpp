// The list of TSkComboBox: the drop-down popup, the simple style's list below the edit part, and the
// owner-drawn styles' item drawing in the box and in the list.
#include "controls/panels/SkComboBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

namespace sk
{

using namespace fw;

namespace
{
constexpr int kSimpleEditHeight = 21;
constexpr int kListRowHeight = 16;

// In the owner-drawn styles, draws the list's rows through the box's item drawing, each ItemHeight high.
class TItemDrawer : public QStyledItemDelegate
{
  public:
    TItemDrawer(TSkComboBox& box, QObject* parent) : QStyledItemDelegate(parent), FBox(box) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!OwnerDrawn()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        TCanvas c(*painter);
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        FBox.DrawItem(c, index.row(), Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1),
                      selected ? odSelected | odFocused : 0);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!OwnerDrawn())
            return QStyledItemDelegate::sizeHint(option, index);
        return {option.rect.width(), FBox.ItemHeight()};
    }

  private:
    bool OwnerDrawn() const
    {
        return FBox.Style() == csOwnerDrawFixed || FBox.Style() == csOwnerDrawVariable;
    }
    TSkComboBox& FBox;
};
} // namespace

void TSkComboBox::DrawItem(TCanvas& c, int index, TRect rect, TOwnerDrawState state)
{
    c.Font.Assign(Font());
    c.Brush.Style = bsSolid;
    c.Brush.Color = Color();
    if (state & odSelected) {
        c.Brush.Color = clHighlight;
        c.Font.SetColor(clHighlightText);
    }
    if (index < 0 || index >= Count()) {
        // the box without an item
        if (state & odSelected)
            c.DrawFocusRect(rect);
        else
            c.FillRect(rect);
        return;
    }
    if (OnDrawItem) {
        OnDrawItem(this, c, index, rect, state);
    } else {
        c.FillRect(rect);
        c.Brush.Style = bsClear;
        c.TextOut(rect.Left + 2, rect.Top, FItems[index]);
    }
    if (state & odSelected)
        c.DrawFocusRect(rect);
}

TRect TSkComboBox::BoxRect() const
{
    TRect r = ClientRect();
    if (FStyle == csSimple)
        r.Bottom = std::min(r.Bottom, r.Top + kSimpleEditHeight);
    return r;
}

QListWidget* TSkComboBox::MakeList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    if (!parent)
        list->setWindowFlags(Qt::Popup);
    else
        list->setFocusPolicy(Qt::NoFocus); // the box keeps the focus and its keys
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    list->setFont(Font().ToQFont());
    list->setUniformItemSizes(true);
    list->setItemDelegate(new TItemDrawer(*this, list));
    QObject::connect(list, &QListWidget::itemClicked, list,
                     [this, list](QListWidgetItem* item) { SelectByUser(list->row(item)); });
    // Enter on the highlighted item chooses it too; a click that also activates has closed the list.
    QObject::connect(list, &QListWidget::itemActivated, list, [this, list](QListWidgetItem* item) {
        if (DroppedDown())
            SelectByUser(list->row(item));
    });
    return list;
}

void TSkComboBox::DropList()
{
    if (FList && !FList->isWindow()) {
        delete FList; // the simple style's list, left from an earlier style
        FList = nullptr;
    }
    if (!FList)
        FList = MakeList(nullptr);
    FList->clear();
    FList->addItems(FItems);
    FList->setCurrentRow(FItemIndex);
    const int rows = std::min(std::max(1, Count()), FDropDownCount);
    const int rowHeight = OwnerDrawn() ? FItemHeight : kListRowHeight;
    FList->setGeometry(
        QRect(mapToGlobal(QPoint(0, Height())), QSize(ActualDropDownWidth(), rows * rowHeight + 4)));
    FList->setAttribute(Qt::WA_NoMouseReplay, false);
    FList->show();
}

void TSkComboBox::LayOutSimpleList()
{
    if (FStyle != csSimple) {
        if (FList && !FList->isWindow()) {
            delete FList;
            FList = nullptr;
        }
        return;
    }
    if (FList && FList->isWindow()) {
        delete FList; // the popup of a drop-down style
        FList = nullptr;
    }
    if (!FList)
        FList = MakeList(this);
    FList->setGeometry(0, kSimpleEditHeight, Width(), std::max(0, Height() - kSimpleEditHeight));
    SyncSimpleList();
    FList->show();
}

void TSkComboBox::SyncSimpleList()
{
    if (!FList || FList->isWindow())
        return;
    bool same = FList->count() == Count();
    for (int i = 0; same && i < Count(); ++i)
        same = FList->item(i)->text() == FItems[i];
    if (!same) {
        FList->clear();
        FList->addItems(FItems);
    }
    if (FList->currentRow() != FItemIndex)
        FList->setCurrentRow(FItemIndex);
}

void TSkComboBox::StoreItemIndex(int index)
{
    FItemIndex = index;
    if (FList && !FList->isWindow() && FList->currentRow() != index)
        FList->setCurrentRow(index);
}

bool TSkComboBox::ForwardListKey(QKeyEvent* e)
{
    // Typed characters and their corrections belong to the box (search or edit part); the list keeps
    // its own moves and Enter.
    const bool typed =
        !e->text().isEmpty() && (e->text()[0].unicode() >= 32 || e->key() == Qt::Key_Backspace);
    const bool editing =
        EditStyle() && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Home ||
                        e->key() == Qt::Key_End || e->key() == Qt::Key_Delete);
    if (!typed && !editing)
        return false;
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
    QApplication::sendEvent(this, &copy);
    if (DroppedDown())
        FList->setCurrentRow(FItemIndex);
    return true;
}

} // namespace sk
