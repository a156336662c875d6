#include "DifferencePanel.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "ChipKind.h"
#include "Comparison.h"
#include "DifferenceReportSave.h"
#include "GridLayout.h"
#include "Guarded.h"
#include "Paths.h"
#include "SideView.h"
#include "ViewState.h"

namespace {

const char* const ColumnTitles[] = {
    QT_TRANSLATE_NOOP("TDifferenceListTexts", "First"),  QT_TRANSLATE_NOOP("TDifferenceListTexts", "Last"),
    QT_TRANSLATE_NOOP("TDifferenceListTexts", "Length"), QT_TRANSLATE_NOOP("TDifferenceListTexts", "Side 1"),
    QT_TRANSLATE_NOOP("TDifferenceListTexts", "Side 2"),
};

// The cells a side's tooltip shows of a range: a grid row's worth.
int ToolTipCells(TOrganization organization)
{
    return organization == org8 ? 16 : 8;
}

// A cell address of view from to the same place in view to: the byte a word starts with,
// or the word that holds a byte.
int CellIn(TOrganization from, TOrganization to, int cell)
{
    if (from == to)
        return cell;
    return to == org16 ? cell / 2 : cell * 2;
}

}  // namespace

// ---------------------------------------------------------------- the model

TDifferenceListModel::TDifferenceListModel(const TComparison& sides, const TViewState& state, QObject* parent)
    : QAbstractTableModel(parent), sides_(sides), state_(state)
{
}

void TDifferenceListModel::SetRanges(std::vector<TDifferenceRange> ranges, int digits)
{
    beginResetModel();
    ranges_ = std::move(ranges);
    digits_ = digits;
    endResetModel();
}

int TDifferenceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ranges_.size());
}

int TDifferenceListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TDifferenceListModel::Address(int address) const
{
    return QString::number(address, 16).toUpper().rightJustified(digits_, QLatin1Char('0'));
}

QVariant TDifferenceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const TDifferenceRange& range = ranges_[static_cast<size_t>(index.row())];
    const TOrganization organization = state_.Organization();
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignLeft);
    const bool side = column == Side1Column || column == Side2Column;
    if (role == Qt::ToolTipRole && side)
        return QString::fromStdString(RangeHex(sides_.Side(column - Side1Column), organization, range,
                                               ToolTipCells(organization)));
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (column) {
    case FirstColumn:
        return Address(range.First);
    case LastColumn:
        return Address(range.Last);
    case LengthColumn:
        return QString::number(range.Count());
    default:
        return QString::fromStdString(
            RangeHex(sides_.Side(column - Side1Column), organization, range, ShownCells(organization)));
    }
}

QVariant TDifferenceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return TDifferenceListTexts::tr(ColumnTitles[section]);
    if (role == Qt::ToolTipRole && section == LengthColumn)
        return state_.Organization() == org8 ? TDifferenceListTexts::tr("Differing bytes in the range")
                                     : TDifferenceListTexts::tr("Differing words in the range");
    return QVariant();
}

// ---------------------------------------------------------------- the view

void TDifferenceListView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit RowChosen(currentIndex().row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex TDifferenceListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // A table takes them to the row's first and last column, which a list of rows has no use for.
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

// ---------------------------------------------------------------- the panel

TDifferencePanel::TDifferencePanel(const TComparison& sides, const TViewState& state, TSideView& view)
    : sides_(sides), state_(state), view_(view)
{
    hide();
    view_.FillPanel(this);
    QWidget* window = view_.MessageParent();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(12);
    setFont(font);
    setObjectName(QStringLiteral("differencePanel"));

    refresh_ = new QTimer(this);
    refresh_->setSingleShot(true);
    refresh_->setInterval(0);
    connect(refresh_, &QTimer::timeout, this, Guarded([this] { Refresh(state_.Organization()); }));
    connect(&state_, &TViewState::OrganizationChanged, this, Guarded([this](TOrganization now) {
        OrganizationChanged(now == org8 ? org16 : org8);
    }));
    for (int side = 0; side < 2; ++side)
        listening_[side] = sides_.Side(side).Listen([this](const TDumpChange&) { Guard([this] { Changed(); }); });

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && isAncestorOf(now) && old && !isAncestorOf(old) && old->window() == this->window())
            returnFocus_ = old;
    });
    showKey_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), window);
    saveKey_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), window);
    connect(showKey_, &QShortcut::activated, this, Guarded([this] { Toggle(); }));
    connect(saveKey_, &QShortcut::activated, this, Guarded([this] {
        if (CanSave())
            SaveReport();
    }));
}

void TDifferencePanel::Build()
{
    if (list_)
        return;
    const QFont font = this->font();
    // Hex in a fixed pitch, so that the addresses and bytes of the rows line up.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(11);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("differenceTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("hideDifferences"));
    close_->setAutoRaise(true);
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setToolTip(TDifferenceListTexts::tr("Hide the list of differences (Ctrl+D)"));
    close_->setAccessibleName(TDifferenceListTexts::tr("Hide the list of differences"));
    close_->setFocusPolicy(Qt::NoFocus);

    model_ = new TDifferenceListModel(sides_, state_, this);
    list_ = new TDifferenceListView(this);
    list_->setObjectName(QStringLiteral("differenceList"));
    list_->setFont(fixed);
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setTabKeyNavigation(false);
    list_->setWordWrap(false);
    list_->setShowGrid(false);
    list_->setAlternatingRowColors(true);
    list_->setTextElideMode(Qt::ElideRight);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so that the columns keep their widths as the list grows past a page.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Rows of one height, which the view never measures: a hundred thousand of them cost
    // nothing more than a few.
    QHeaderView* rows = list_->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(QFontMetrics(fixed).height() + 4);
    QHeaderView* columns = list_->horizontalHeader();
    columns->setFont(font);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(false);
    columns->setMinimumSectionSize(1);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setStretchLastSection(true);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Widths for the widest the columns hold, so that the panel keeps one width: the
    // addresses of the largest dump, the length of a range as long as it, and a side's
    // cells in either organization.
    const QFontMetrics hex(fixed);
    const QFontMetrics heading(font);
    const int pad = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1) + 4;
    const int addressDigits = AddressDigits(MaxDumpBytes / RowBytes);
    const int lengthDigits = static_cast<int>(QString::number(MaxDumpBytes).size());
    const TDumpSlot sample{std::vector<uint8_t>(RowBytes)};
    int sideChars = 0;
    for (TOrganization organization : {org8, org16}) {
        const TDifferenceRange row{0, sample.CellCount(organization) - 1};
        sideChars = qMax(sideChars, static_cast<int>(QString::fromStdString(RangeHex(
                                        sample, organization, row, TDifferenceListModel::ShownCells(organization)))
                                                         .size()));
    }
    const int chars[] = {addressDigits, addressDigits, lengthDigits, sideChars, sideChars};
    int total = 0;
    for (int column = 0; column < TDifferenceListModel::ColumnCount; ++column) {
        const int width = qMax(hex.horizontalAdvance(QString(chars[column], QLatin1Char('0'))),
                               heading.horizontalAdvance(TDifferenceListTexts::tr(ColumnTitles[column]))) +
                          pad;
        columns->resizeSection(column, width);
        total += width;
    }

    save_ = new QPushButton(TDifferenceListTexts::tr("Save differences..."), this);
    save_->setObjectName(QStringLiteral("saveDifferences"));
    save_->setToolTip(TDifferenceListTexts::tr("Save the differences as text, CSV or HTML (Ctrl+Shift+D)"));

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(title_, 1);
    top->addWidget(close_, 0, Qt::AlignTop);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(save_);
    bottom->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);
    // The window places the panel by this width, with the 3 pixels it keeps from its edge.
    hintWidth_ = 4 + total + 2 * list_->frameWidth() +
                 style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_->verticalScrollBar()) + 3;

    connect(list_, &QAbstractItemView::clicked, this, Guarded([this](const QModelIndex& index) {
        ShowRange(index.row());
    }));
    connect(list_, &TDifferenceListView::RowChosen, this, Guarded([this](int row) { ShowRange(row); }));
    connect(close_, &QToolButton::clicked, this, Guarded([this] { SetShown(false); }));
    connect(save_, &QPushButton::clicked, this, Guarded([this] { SaveReport(); }));
    // Laid out before it first shows, at a height the window will change, so that each
    // part has the room it shows its text in.
    save_->setEnabled(CanSave());
    resize(hintWidth_ - 3, 400);
    layout->activate();
}

TDifferencePanel::~TDifferencePanel()
{
    // Tearing the children down moves the keyboard focus, which the application tells
    // after this object's own part is gone.
    disconnect(qApp, nullptr, this, nullptr);
    for (int side = 0; side < 2; ++side)
        sides_.Side(side).Unlisten(listening_[side]);
    delete showKey_;
    delete saveKey_;
}

QSize TDifferencePanel::sizeHint() const
{
    return QSize(hintWidth_, QWidget::sizeHint().height());
}

bool TDifferencePanel::CanSave() const
{
    return sides_.Side(0).Loaded() && sides_.Side(1).Loaded();
}

void TDifferencePanel::SetShown(bool shown)
{
    if (shown) {
        Build();
        if (isHidden()) {
            // Up to date before it first paints.
            if (stale_ || refresh_->isActive())
                Refresh(state_.Organization());
            show();
            view_.PartsChanged();
        }
        // A row to walk on from, picked but not yet shown in the grids.
        if (!list_->currentIndex().isValid() && model_->rowCount() > 0)
            list_->setCurrentIndex(model_->index(0, TDifferenceListModel::FirstColumn));
        list_->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (isHidden())
        return;
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    view_.PartsChanged();
    if (hadFocus && returnFocus_)
        returnFocus_->setFocus(Qt::OtherFocusReason);
}

void TDifferencePanel::OrganizationChanged(TOrganization listed)
{
    if (!model_)
        return;
    // The ranges listed are cells of the organization before: the list is made anew at
    // once, or emptied while hidden, so that it never shows them as cells of the new one.
    if (!isHidden()) {
        Refresh(listed);
        return;
    }
    keep_ = CurrentCell(listed);
    model_->SetRanges({}, 0);
    stale_ = true;
}

int TDifferencePanel::CurrentCell(TOrganization listed) const
{
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid() || static_cast<size_t>(current.row()) >= model_->Ranges().size())
        return keep_;
    return CellIn(listed, state_.Organization(), model_->Ranges()[static_cast<size_t>(current.row())].First);
}

void TDifferencePanel::Changed()
{
    if (save_)
        save_->setEnabled(CanSave());
    stale_ = true;
    // One rebuild for a burst of changes, after them; none while hidden.
    if (!isHidden() && !refresh_->isActive())
        refresh_->start();
}

void TDifferencePanel::Refresh(TOrganization listed)
{
    refresh_->stop();
    stale_ = false;
    const TOrganization organization = state_.Organization();
    // The range the list stood on, as a cell of the new organization.
    const int kept = CurrentCell(listed);
    keep_ = -1;

    model_->SetRanges(sides_.Runs(organization), AddressDigits(DataRows(sides_.Left(), sides_.Right())));
    const std::vector<TDifferenceRange>& ranges = model_->Ranges();
    const int count = static_cast<int>(ranges.size());
    if (!CanSave())
        title_->setText(TDifferenceListTexts::tr("Open a dump on each side to list their differences."));
    else if (count == 0)
        title_->setText(TDifferenceListTexts::tr("No differences."));
    else if (count == 1)
        title_->setText(TDifferenceListTexts::tr("1 differing range"));
    else
        title_->setText(TDifferenceListTexts::tr("%n differing ranges", nullptr, count));
    save_->setEnabled(CanSave());

    if (kept >= 0) {
        const size_t row = RangeIndexAt(ranges, kept);
        if (row < ranges.size() && ranges[row].First <= kept)
            list_->setCurrentIndex(model_->index(static_cast<int>(row), TDifferenceListModel::FirstColumn));
    }
}

void TDifferencePanel::ShowRange(int row)
{
    const std::vector<TDifferenceRange>& ranges = model_->Ranges();
    if (row < 0 || static_cast<size_t>(row) >= ranges.size())
        return;
    const TDifferenceRange range = ranges[static_cast<size_t>(row)];
    view_.ShowCells(range.First, range.Last, -1);
}

void TDifferencePanel::AddToMenu(QMenu& menu)
{
    menu.addSeparator();
    QAction* show = menu.addAction(TDifferenceListTexts::tr("Show list of differences") + QStringLiteral("\tCtrl+D"));
    show->setCheckable(true);
    show->setChecked(!isHidden());
    connect(show, &QAction::triggered, this, Guarded([this](bool checked) { SetShown(checked); }));
    QAction* save = menu.addAction(TDifferenceListTexts::tr("Save differences...") + QStringLiteral("\tCtrl+Shift+D"));
    save->setEnabled(CanSave());
    connect(save, &QAction::triggered, this, Guarded([this] { SaveReport(); }));
}

TReportSide TDifferencePanel::ReportSide(int side) const
{
    const TDumpSlot& dump = sides_.Side(side);
    const std::filesystem::path file = view_.FileOf(side);
    const QString name = file.empty() ? QString() : QFileInfo(FromPath(file)).fileName();
    // The chip as the side's kind label names it, with the series it is named in.
    const TSeries series = state_.Series();
    return ::ReportSide(dump, side, name, SeriesLabels()[static_cast<size_t>(series)] + ": " + ChipKindName(series, dump.Count()),
                        state_.Organization());
}

void TDifferencePanel::SaveReport()
{
    if (!CanSave())
        return;
    SaveDifferences(view_.MessageParent(), ReportSide(0), ReportSide(1), state_.Organization());
}
