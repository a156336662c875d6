/*
 * Keeps a checkable action, two column widgets and a stored setting in step. User toggles and
 * direct calls meet in SetShown, which compares each of the three with the wanted state before
 * touching it, so a repeated call changes nothing.
 */
#include "TextColumns.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

#include "Guarded.h"
#include "SideView.h"
#include "TextColumn.h"

namespace {
const char* const SettingKey = "View/TextColumn";
}  // namespace

TTextColumns::TTextColumns(TSideView& view) : view_(view)
{
    for (int side = 0; side < 2; ++side)
        columns_[side] = view.FillColumn(side, [side](TStringGrid* grid, QWidget* window) {
            auto* column = new TTextColumn(grid, window);
            column->setObjectName(QStringLiteral("textColumn%1").arg(side + 1));
            column->hide();
            return column;
        });

    toggle_ = new QAction(tr("Show text column"), this);
    toggle_->setCheckable(true);
    toggle_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // Wherever the keyboard is in the window, a grid's cell editor included.
    toggle_->setShortcutContext(Qt::WindowShortcut);
    toggle_->setShortcutVisibleInContextMenu(true);
    view.MessageParent()->addAction(toggle_);
    toggle_->setChecked(Remembered());
    // Called directly because toggled is connected only on the next line; a remembered true shows
    // here the columns that were created hidden.
    SetShown(toggle_->isChecked());
    connect(toggle_, &QAction::toggled, this, Guarded([this](bool shown) { SetShown(shown); }));
}

TTextColumns::~TTextColumns()
{
    for (QWidget* column : columns_)
        delete column;
}

bool TTextColumns::Shown() const
{
    // isHidden() reads the column's own flag, so the answer is right even before the window is
    // shown, when isVisible() would still be false.
    return !columns_[0]->isHidden();
}

void TTextColumns::SetShown(bool shown)
{
    if (toggle_->isChecked() != shown)
        toggle_->setChecked(shown);  // comes back here through toggled
    if (Shown() != shown) {
        for (QWidget* column : columns_)
            column->setVisible(shown);
        view_.PartsChanged();
    }
    if (Remembered() != shown)
        Remember(shown);
}

void TTextColumns::AddToMenu(QMenu& menu)
{
    menu.addSeparator();
    menu.addAction(toggle_);
}

bool TTextColumns::Remembered()
{
    return QSettings().value(QString::fromLatin1(SettingKey), false).toBool();
}

void TTextColumns::Remember(bool shown)
{
    QSettings settings;
    settings.setValue(QString::fromLatin1(SettingKey), shown);
    // Writes the choice to storage at once instead of leaving it to a later automatic sync.
    settings.sync();
}
