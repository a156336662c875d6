#pragma once
// The grid's cell delegate: paints a cell's text, inset in the cell, in the colour its
// model gives (the red of a difference mark) or the palette's, and opens the in-place
// editor with the input mask the model gives, handing every complete entry to the model
// at once.

#include <functional>

#include <QColor>
#include <QStyledItemDelegate>

#include "GlyphCache.h"

class QKeyEvent;
class QLineEdit;

// Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo, in the grid and in its editor alike.
enum class THistoryKey { None, Undo, Redo };
THistoryKey HistoryKeyOf(const QKeyEvent* event);
// Ctrl+C copies and Ctrl+V pastes, in the grid and in its editor alike.
enum class TClipboardKey { None, Copy, Paste };
TClipboardKey ClipboardKeyOf(const QKeyEvent* event);

// A hex digit typed on an editor whose entry is complete, with the caret after its last
// place and nothing selected: the mask leaves it nothing to change there, so it begins the
// next cell's entry, as typing runs on in a hex editor.
bool StartsNextEntry(const QLineEdit* editor, const QKeyEvent* event);

class THexDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Where a cell's text starts inside the cell, as a VCL-style grid draws it.
    static constexpr int TextInset = 2;
    // The frame of the current cell in the grid that has the keyboard focus.
    static constexpr QColor FocusFrame = QColor(0, 0, 128);

    explicit THexDelegate(QObject* parent = nullptr);

    // Handles a key pressed or released in one of its editors before the editor and the
    // view do; true when it took the key. Without one, the editor's keys go their usual way.
    // The delegate is the one filter of its editors. A closed editor, which the view no
    // longer has the delegate filter but which goes only later, hands the keys still on
    // their way to it to the same handler, never to its own text.
    using TEditorKeys = std::function<bool(QLineEdit* editor, QKeyEvent* key)>;
    void SetEditorKeys(TEditorKeys keys) { editorKeys_ = std::move(keys); }
    // The view is about to close editor.
    void EditorClosing(QWidget* editor);

    // No editor where the model's EditMask is empty (or the model is no TDumpTableModel).
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Only a complete entry reaches the model.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    // An editor was made for index; it is shown next.
    void EditorOpened(QLineEdit* editor, const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TEditor;
    TEditorKeys editorKeys_;
    mutable TGlyphCache glyphs_;
};
