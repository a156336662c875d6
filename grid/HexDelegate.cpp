#include "HexDelegate.h"

#include <array>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include "DumpTableModel.h"

THistoryKey HistoryKeyOf(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Z && modifiers == Qt::ControlModifier)
        return THistoryKey::Undo;
    if ((event->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
        (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier))
        return THistoryKey::Redo;
    return THistoryKey::None;
}

TClipboardKey ClipboardKeyOf(const QKeyEvent* event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return TClipboardKey::None;
    if (event->key() == Qt::Key_C)
        return TClipboardKey::Copy;
    if (event->key() == Qt::Key_V)
        return TClipboardKey::Paste;
    return TClipboardKey::None;
}

bool StartsNextEntry(const QLineEdit* editor, const QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString text = event->text();
    if (text.size() != 1)
        return false;
    const char16_t c = text.at(0).unicode();
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
        return false;
    return editor->hasAcceptableInput() && !editor->hasSelectedText() &&
           editor->cursorPosition() >= editor->displayText().size();
}

// The in-place editor: a line edit that, once closed, hands the keys still on their way
// to it to the delegate's handler.
class THexDelegate::TEditor : public QLineEdit {
public:
    TEditor(QWidget* parent, const THexDelegate* delegate) : QLineEdit(parent), delegate_(delegate) {}
    void Close() { closed_ = true; }

protected:
    bool event(QEvent* event) override
    {
        if (closed_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && delegate_ &&
            delegate_->editorKeys_ && delegate_->editorKeys_(this, static_cast<QKeyEvent*>(event)))
            return true;
        return QLineEdit::event(event);
    }

private:
    QPointer<const THexDelegate> delegate_;
    bool closed_ = false;
};

THexDelegate::THexDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void THexDelegate::EditorClosing(QWidget* editor)
{
    if (auto* own = dynamic_cast<TEditor*>(editor))
        own->Close();
}

QWidget* THexDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const auto* model = qobject_cast<const TDumpTableModel*>(index.model());
    const QString mask = model ? model->EditMask(index) : QString();
    if (mask.isEmpty())
        return nullptr;
    auto* editor = new TEditor(parent, this);
    editor->setFrame(false);
    editor->setFont(option.font);
    editor->setInputMask(mask);
    // Every complete entry is handed on at once, not only when the editor closes.
    auto* self = const_cast<THexDelegate*>(this);
    connect(editor, &QLineEdit::textEdited, self, [self, editor] {
        if (editor->hasAcceptableInput())
            emit self->commitData(editor);
    });
    emit self->EditorOpened(editor, index);
    return editor;
}

void THexDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString().trimmed();
    // Rewriting the same text would move the cursor to the end in the middle of typing.
    if (line->text() != text)
        line->setText(text);
}

void THexDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    if (line->hasAcceptableInput())
        model->setData(index, line->text(), Qt::EditRole);
}

bool THexDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // The line edit would take Ctrl+Z, Ctrl+C and Ctrl+V for its own text; here they mean
    // the side's history and the table's cells.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (HistoryKeyOf(key) != THistoryKey::None || ClipboardKeyOf(key) != TClipboardKey::None) {
            event->accept();
            return true;
        }
    }
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && editorKeys_) {
        auto* editor = qobject_cast<QLineEdit*>(watched);
        if (editor && editorKeys_(editor, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void THexDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A cell is its text, its mark's colour and at most a panel: only those roles are asked
    // of the model, in one call, where initStyleOption would ask seven of every cell at
    // every paint.
    std::array<QModelRoleData, 3> roles{QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::ForegroundRole),
                                        QModelRoleData(Qt::BackgroundRole)};
    index.multiData(roles);
    const QVariant& display = roles[0].data();
    const QString text = display.isValid() && !display.isNull() ? displayText(display, option.locale) : QString();
    const bool selected = option.state & QStyle::State_Selected;
    const QBrush background = qvariant_cast<QBrush>(roles[2].data());
    // The panel shows the selection or the model's background; where there is neither, the
    // style would paint nothing, and is not asked to.
    if (selected || background.style() != Qt::NoBrush) {
        QStyleOptionViewItem opt = option;
        opt.index = index;
        opt.backgroundBrush = background;
        if (!text.isEmpty()) {
            opt.features |= QStyleOptionViewItem::HasDisplay;
            opt.text = text;
        }
        opt.styleObject = nullptr;
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    }

    const QVariant& mark = roles[1].data();
    const QColor colour = mark.canConvert<QColor>() && mark.value<QColor>().isValid()
                              ? mark.value<QColor>()
                              : option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // The view paints with its own font already; setting it again would cost more than
    // comparing it.
    if (painter->font() != option.font)
        painter->setFont(option.font);
    // Marked or not, the text stands in the same place: only its colour tells a mark.
    glyphs_.Draw(painter, option.rect.adjusted(TextInset, TextInset, 0, 0), text, colour);
    // The current cell of the grid that has the keys is framed: both grids stand at the
    // same cell, and the frame tells which one typing goes to.
    if (option.state & QStyle::State_HasFocus) {
        const QPen pen = painter->pen();
        painter->setPen(FocusFrame);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->setPen(pen);
    }
}
