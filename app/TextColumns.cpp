/*
 * Keeps the checkable action, both columns' visibility and the stored setting in step. Menu,
 * shortcut and direct calls all end in SetShown, which changes only what differs, so its re-entry
 * through the action's signal stops by itself.
 */
#include "TextColumns.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

#include "Guarded.h"
#include "Main.h"
#include "StringGrid.h"
#include "TextColumn.h"

namespace {
const char* const SettingKey = "View/TextColumn";
}  // namespace

TTextColumns::TTextColumns(TForm1& form) : form_(form)
{
    for (int side = 0; side < 2; ++side) {
        columns_[side] = new TTextColumn(side == 0 ? form.Grid1 : form.Grid2, &form);
        columns_[side]->hide();
    }
    form.Text1 = columns_[0];
    form.Text2 = columns_[1];

    toggle_ = new QAction(tr("Show text column"), this);
    toggle_->setCheckable(true);
    toggle_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // Wherever the keyboard is in the window, a grid's cell editor included.
    toggle_->setShortcutContext(Qt::WindowShortcut);
    toggle_->setShortcutVisibleInContextMenu(true);
    form.addAction(toggle_);
    // Set before the connection below, so restoring the setting runs SetShown once, by the direct
    // call.
    toggle_->setChecked(Remembered());
    SetShown(toggle_->isChecked());
    connect(toggle_, &QAction::toggled, this, Guarded([this](bool shown) { SetShown(shown); }));
}

TTextColumns::~TTextColumns()
{
    // Cleared first, so the form is not left pointing at deleted columns.
    form_.Text1 = form_.Text2 = nullptr;
    for (TTextColumn* column : columns_)
        delete column;
}

bool TTextColumns::Shown() const
{
    // isHidden tells a column's own state; isVisible would be false while the window itself is not
    // yet shown.
    return !columns_[0]->isHidden();
}

void TTextColumns::SetShown(bool shown)
{
    // The nested call does the work, and the checks below then find nothing left to change.
    if (toggle_->isChecked() != shown)
        toggle_->setChecked(shown);  // comes back here through toggled
    if (Shown() != shown) {
        for (TTextColumn* column : columns_)
            column->setVisible(shown);
        form_.Relayout();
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
    settings.sync();
}
