#include "Main.h"

#include <csignal>
#include <exception>
#include <map>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QTimer>

#include "ChecksumStatus.h"
#include "ChipKind.h"
#include "DialogFolders.h"
#include "DifferencePanel.h"
#include "DifferenceSummary.h"
#include "DumpCompare.h"
#include "DumpTableModel.h"
#include "FindBar.h"
#include "GridLayout.h"
#include "Guarded.h"
#include "Paths.h"
#include "SideActions.h"
#include "SideFiles.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TextColumns.h"
#include "Translations.h"
#include "Unit1.h"
#include "Version.h"

namespace {

const char* const ProgramTitle = "Tarvane_dump";
const QColor clNavy(0, 0, 128);
const QColor clAqua(0, 255, 255);
const QColor clBtnFace(240, 240, 240);
const QColor cl3DLight(227, 227, 227);

QFont PixelFont(const char* family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

template <class T>
T* WithFont(T* control, const QFont& font)
{
    control->setFont(font);
    return control;
}

QLabel* StaticText(QWidget* parent, const QFont& font)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, clNavy);
    palette.setColor(QPalette::WindowText, clAqua);
    label->setPalette(palette);
    return label;
}

QPushButton* Button(QWidget* parent, const char* text)
{
    return WithFont(new QPushButton(QString::fromLatin1(text), parent), PixelFont("MS Serif", 9));
}

TStringGrid* MakeGrid(QWidget* parent)
{
    auto* grid = WithFont(new TStringGrid(parent), PixelFont("Times New Roman", 11));
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, cl3DLight);
    grid->setPalette(palette);
    return grid;
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString::fromLatin1(ProgramTitle));
    setFont(PixelFont("Times New Roman", 12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, clBtnFace);
    setPalette(palette);
    setAutoFillBackground(true);

    Grid1 = MakeGrid(this);
    Grid2 = MakeGrid(this);

    scrBar1 = new TMarkedScrollBar(this);
    // A value a data row of the grids, as many as the dumps need (DataRows).
    scrBar1->setRange(1, UnopenedRows);
    scrBar1->setValue(1);
    scrBar1->setPageStep(1);
    scrBar1->setFocusPolicy(Qt::NoFocus);

    const QFont infoFont = PixelFont("MS Sans Serif", 11, true);
    const QFont kindFont = PixelFont("MS Sans Serif", 12, true);
    Info1 = StaticText(this, infoFont);
    Info2 = StaticText(this, infoFont);
    Info1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Info2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel** kind : {&Kind1, &Kind2}) {
        *kind = StaticText(this, kindFont);
        (*kind)->setAlignment(Qt::AlignCenter);
        (*kind)->setFrameStyle(QFrame::Panel | QFrame::Raised);
        (*kind)->setLineWidth(1);
    }

    const QFont smallFont = PixelFont("Times New Roman", 11);
    Org = WithFont(new QGroupBox(QStringLiteral("Organization"), this), smallFont);
    // A windowed control, it paints its own background over the splitter beneath it.
    Org->setAutoFillBackground(true);
    OrgItems = new QButtonGroup(this);
    const char* const orgTexts[] = {"8", "16"};
    for (int item = 0; item < 2; ++item) {
        auto* radio = new QRadioButton(QString::fromLatin1(orgTexts[item]), Org);
        radio->setGeometry(4 + item * 37, 14, 36, 17);
        OrgItems->addButton(radio, item);
    }
    OrgItems->button(0)->setChecked(true);

    StaticText1 = StaticText(this, kindFont);
    StaticText1->setText(QStringLiteral("   Series:"));

    Series = WithFont(new QComboBox(this), smallFont);
    for (const std::string& label : SeriesLabels())
        Series->addItem(QString::fromStdString(label));

    Open1 = Button(this, "OPEN1");
    Save1 = Button(this, "SAVE1");
    Clear1 = Button(this, "CLEAR1");
    About = Button(this, "ABOUT");
    Open2 = Button(this, "OPEN2");
    Save2 = Button(this, "SAVE2");
    Clear2 = Button(this, "CLEAR2");
    Close = Button(this, "EXIT");

    Splitter5 = new QFrame(this);
    Splitter5->setAutoFillBackground(true);
    QPalette black = Splitter5->palette();
    black.setColor(QPalette::Window, Qt::black);
    Splitter5->setPalette(black);
    Splitter5->setCursor(Qt::SplitHCursor);
    // A graphic control, painted on the form itself beneath every windowed control: Org
    // and Info2 cover it along all of its length.
    Splitter5->lower();

    RestoreSize();
    PlaceControls();

    QWidget* tabOrder[] = {Close,  Grid1, OrgItems->button(0), OrgItems->button(1), Grid2, Open2, About,
                           Series, Open1, Save1,               Save2,               Clear1, Clear2};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);


    for (int side = 0; side < 2; ++side) {
        models_[side] = std::make_unique<TDumpTableModel>(Dump(side), Dump(1 - side), state_);
        models_[side]->SetStartAddresses([this, side] { return StartAddressOf(side); },
                                         [this, side] { return StartAddressOf(1 - side); });
        Grid(side)->SetModel(models_[side].get());
        // Told of changes from wherever they come, an edit committed by Qt's delegate included.
        Dump(side).Listen([this, side](const TDumpChange& change) {
            Guard([this, side, shown = change.Kind == TDumpChange::Shown] {
                // The chip box goes with the data CLEAR hides, and comes back with them.
                if (shown)
                    ShowKind(side);
                DumpChanged(side);
            });
        });
    }
    actions_ = std::make_unique<TSideActions>(comparison_, state_, *this);
    checksums_ = std::make_unique<TChecksumStatus>(comparison_, state_);
    files_ = std::make_unique<TSideFiles>(comparison_, *this);
    find_ = std::make_unique<TFindBar>(comparison_, state_, *this);
    differences_ = std::make_unique<TDifferencePanel>(comparison_, state_, *this);
    textColumns_ = std::make_unique<TTextColumns>(*this);
    for (int side = 0; side < 2; ++side)
        models_[side]->SetToolTips(actions_->CellToolTips(side), actions_->RowToolTips());
    // Asked for while the bar paints or shows its tooltip, from Qt.
    scrBar1->SetMarkSource(
        [this](int first, int last) { return GuardOr([&] { return scrBar1Marks(first, last); }, 0); });
    scrBar1->SetSummarySource([this] { return GuardOr([this] { return scrBar1Summary(); }, QString()); });

    connect(Grid1, &TStringGrid::SelectCell, this, Guarded(this, &TForm1::Grid1SelectCell));
    connect(Grid2, &TStringGrid::SelectCell, this, Guarded(this, &TForm1::Grid2SelectCell));
    connect(Grid1, &TStringGrid::TopRowChanged, this, Guarded(this, &TForm1::Grid1TopRowChanged));
    connect(Grid2, &TStringGrid::TopRowChanged, this, Guarded(this, &TForm1::Grid2TopRowChanged));
    connect(Grid1, &TStringGrid::HistoryKey, this, Guarded(this, &TForm1::Grid1HistoryKey));
    connect(Grid2, &TStringGrid::HistoryKey, this, Guarded(this, &TForm1::Grid2HistoryKey));
    connect(Grid1, &TStringGrid::ClipboardKey, this, Guarded(this, &TForm1::Grid1ClipboardKey));
    connect(Grid2, &TStringGrid::ClipboardKey, this, Guarded(this, &TForm1::Grid2ClipboardKey));
    connect(Grid1, &TStringGrid::FileDropped, this, Guarded(this, &TForm1::Grid1FileDropped));
    connect(Grid2, &TStringGrid::FileDropped, this, Guarded(this, &TForm1::Grid2FileDropped));
    connect(Grid1, &TStringGrid::ContextMenu, this, Guarded(this, &TForm1::Grid1ContextMenu));
    connect(Grid2, &TStringGrid::ContextMenu, this, Guarded(this, &TForm1::Grid2ContextMenu));
    connect(Open1, &QPushButton::clicked, this, Guarded(this, &TForm1::Open1Click));
    connect(Open2, &QPushButton::clicked, this, Guarded(this, &TForm1::Open2Click));
    connect(Save1, &QPushButton::clicked, this, Guarded(this, &TForm1::Save1Click));
    connect(Save2, &QPushButton::clicked, this, Guarded(this, &TForm1::Save2Click));
    connect(Clear1, &QPushButton::clicked, this, Guarded(this, &TForm1::Clear1Click));
    connect(Clear2, &QPushButton::clicked, this, Guarded(this, &TForm1::Clear2Click));
    connect(About, &QPushButton::clicked, this, Guarded(this, &TForm1::AboutClick));
    connect(Close, &QPushButton::clicked, this, Guarded(this, &TForm1::CloseClick));
    connect(OrgItems, &QButtonGroup::idToggled, this, Guarded([this](int, bool checked) {
        if (checked)
            OrgClick();
    }));
    // Chosen by the user or set by the program, the item is the series.
    connect(Series, &QComboBox::currentIndexChanged, this, Guarded(this, &TForm1::SeriesChange));
    connect(&state_, &TViewState::OrganizationChanged, this, Guarded([this] { OrganizationChanged(); }));
    connect(&state_, &TViewState::SeriesChanged, this, Guarded([this](TSeries series) {
        Series->setCurrentIndex(static_cast<int>(series));
        ShowKind(0);
        ShowKind(1);
    }));
    connect(scrBar1, &QScrollBar::valueChanged, this, Guarded(this, &TForm1::scrBar1Change));
    // Both grids always have the same rows; the bar follows the left one's.
    connect(Grid1, &TStringGrid::RowCountChanged, this, Guarded([this] {
                scrBar1->setRange(1, Grid1->RowCount() - 1);
                RelayoutForAddresses();
            }));
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this,
            Guarded(this, &TForm1::NextDifferenceKey));
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this), &QShortcut::activated, this,
            Guarded(this, &TForm1::PreviousDifferenceKey));

    FormCreate();
}

TForm1::~TForm1()
{
    // The grids go first, while the models they show and the documents behind them still
    // live: tearing a grid down closes an open cell editor, which commits its entry.
    // Their signals no longer reach a window that is going.
    for (TStringGrid* grid : {Grid1, Grid2}) {
        grid->disconnect(this);
        delete grid;
    }
    Grid1 = Grid2 = nullptr;
    scrBar1->disconnect(this);
    scrBar1->SetMarkSource(nullptr);
    scrBar1->SetSummarySource(nullptr);
}

int TForm1::OrgItemIndex() const
{
    return OrgItems->checkedId();
}

void TForm1::SetOrgItemIndex(int index)
{
    OrgItems->button(index)->setChecked(true);
}

// ---------------------------------------------------------------- the handlers

void TForm1::FormCreate()
{
    ApplyOrganization();
    const QString prompt = QString(32, QLatin1Char(' ')) + QStringLiteral("Select and open the file.");
    Info1->setText(prompt);
    Info2->setText(prompt);
    Series->setCurrentIndex(static_cast<int>(state_.Series()));
}

void TForm1::CloseClick()
{
    if (!files_->DiscardAllowed(0, 1))
        return;
    exiting_ = true;
    QApplication::quit();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Guard([&] {
        if (exiting_ || files_->DiscardAllowed(0, 1)) {
            event->accept();
            // The size the user gave it, not the whole screen it was maximized to, and without
            // the optional parts: those shown at the next start widen it again by themselves.
            const QSize kept = isMaximized() || isFullScreen() ? normalGeometry().size() : size();
            RememberWindowSize(QSize(kept.width() - extraWidth_, kept.height()));
        }
    });
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Guard([this] {
        const int widths[] = {Info1->width(), Info2->width()};
        PlaceControls();
        // The status lines shorten a long path to their new width.
        for (int side = 0; side < 2; ++side)
            if ((side == 0 ? Info1 : Info2)->width() != widths[side])
                ShowStatus(side);
    });
}

void TForm1::GridSelectCell(int side, int col, int row)
{
    state_.SetCurrentAddress(CellAddress(Organization(), col, row));
    Grid(side)->ShowAddress(state_.CurrentAddress());
    // Moving the bar moves the current cells, so it stands at the current row and steps
    // from there; it only shows the row here, and moves no grid.
    const QSignalBlocker blocker(scrBar1);
    scrBar1->setValue(row);
}

void TForm1::OpenClick(int side)
{
    files_->Open(side);
}

void TForm1::OpenFile(int side, const QString& path, bool askFirst)
{
    files_->OpenFile(side, path, askFirst);
}

void TForm1::SaveClick(int side)
{
    files_->Save(side);
}

void TForm1::ClearClick(int side)
{
    Dump(side).Blank();
}

void TForm1::OrgClick()
{
    state_.SetOrganization(OrganizationFromIndex(OrgItemIndex()));
}

void TForm1::SeriesChange()
{
    state_.SetSeries(SeriesFromIndex(Series->currentIndex()));
}

void TForm1::scrBar1Change(int position)
{
    Grid1->SetRow(position);
    Grid2->SetRow(position);
}

int TForm1::scrBar1Marks(int first, int last) const
{
    // The bar's values are the grids' rows, from 1.
    return comparison_.DifferingRows(first - 1, last);
}

QString TForm1::scrBar1Summary() const
{
    return DifferenceSummary(comparison_, Organization()) + actions_->SwapHintLine() + checksums_->Note();
}

void TForm1::GridTopRowChanged(int side, int row)
{
    // The other grid's scrolling comes back here; it already shows these rows.
    if (aligning_)
        return;
    aligning_ = true;
    Grid(1 - side)->ScrollToRow(row);
    aligning_ = false;
}

void TForm1::GridHistoryKey(int side, bool redo)
{
    if (redo)
        Dump(side).Redo();
    else
        Dump(side).Undo();
}

void TForm1::GridClipboardKey(int side, bool paste)
{
    if (paste)
        actions_->Paste(side);
    else
        actions_->Copy(side);
}

void TForm1::GridContextMenu(int side, int col, int row, const QPoint& at)
{
    // A right click outside the selection works on the cell clicked.
    if (!Grid(side)->SelectedCells().contains(QPoint(col, row)))
        Grid(side)->MoveTo(col, row);
    QMenu menu(this);
    actions_->AddTake(menu, side);
    checksums_->AddFix(menu, side);
    actions_->AddToMenu(menu, side);
    find_->AddToMenu(menu);
    differences_->AddToMenu(menu);
    files_->AddBackupSetting(menu);
    textColumns_->AddToMenu(menu);
    menu.exec(at);
}

void TForm1::GoToDifference(bool forward)
{
    const int address = comparison_.NextDifference(Organization(), state_.CurrentAddress(), forward);
    if (address >= 0)
        ShowCell(address);
}

void TForm1::AboutClick()
{
    AboutBox->exec();
}

// ---------------------------------------------------------------- what the features see

int TForm1::CurrentCell(int side) const
{
    return CellAddress(Organization(), Grid(side)->Col(), Grid(side)->Row());
}

std::vector<std::vector<int>> TForm1::SelectedCells(int side) const
{
    const TOrganization organization = Organization();
    std::map<int, std::map<int, int>> rows;
    for (const QPoint& cell : Grid(side)->SelectedCells())
        rows[cell.y()][cell.x()] = CellAddress(organization, cell.x(), cell.y());
    std::vector<std::vector<int>> lines;
    for (const auto& row : rows) {
        lines.emplace_back();
        for (const auto& cell : row.second)
            lines.back().push_back(cell.second);
    }
    return lines;
}

void TForm1::ShowCells(int first, int last, int focusSide)
{
    const TOrganization organization = Organization();
    const TCell from = CellOfAddress(organization, first);
    const TCell to = CellOfAddress(organization, qMax(first, last));
    for (TStringGrid* grid : {Grid1, Grid2}) {
        grid->SelectRun(from.Col, from.Row, to.Col, to.Row);
        grid->ShowAddress(first);
    }
    state_.SetCurrentAddress(first);
    if (focusSide == 0 || focusSide == 1)
        FocusSide(focusSide);
}

void TForm1::FocusSide(int side)
{
    Grid(side)->setFocus(Qt::OtherFocusReason);
}

void TForm1::ShowCurrentCell(int side)
{
    Grid(side)->scrollTo(Grid(side)->currentIndex());
}

int TForm1::SideOf(const QWidget* widget) const
{
    // Pointers compared only: a grid may be on its way out as the window closes.
    for (; widget; widget = widget->parentWidget())
        for (int side = 0; side < 2; ++side)
            if (widget == Grid(side))
                return side;
    return -1;
}

void TForm1::FillBar(QWidget* bar)
{
    bar_ = bar;
    bar->setParent(this);
}

void TForm1::FillPanel(QWidget* panel)
{
    panel_ = panel;
    panel->setParent(this);
}

QWidget* TForm1::FillColumn(int side, const TColumnMaker& make)
{
    columns_[side] = make(Grid(side), this);
    return columns_[side];
}

const TSideFile& TForm1::SideFile(int side) const
{
    return files_->File(side);
}

uint64_t TForm1::StartAddressOf(int side) const
{
    return files_ ? files_->File(side).StartAddress() : 0;
}

std::filesystem::path TForm1::FileOf(int side) const
{
    // Asked only once the window is whole: a document tells its views of changes from
    // then on.
    return files_ ? files_->File(side).Path() : std::filesystem::path();
}

void TForm1::ShowOpened(int side)
{
    ShowKind(side);
    ShowStatus(side);
}

// ---------------------------------------------------------------- the window's own state

void TForm1::RestoreSize()
{
    setMinimumSize(DesignWidth, DesignHeight);
    QSize size = RememberedWindowSize();
    const QScreen* screen = this->screen();
    // A size kept on a larger screen than this one, or written by hand, is brought within
    // the screen; the minimum wins on a screen smaller still.
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size());
    size = size.expandedTo(minimumSize());
    resize(size);
    // Where it has always opened, moved back only as far as a larger size needs.
    QPoint at(205, 120);
    if (screen) {
        const QRect room = screen->availableGeometry();
        at.setX(qMax(room.left(), qMin(at.x(), room.right() + 1 - size.width())));
        at.setY(qMax(room.top(), qMin(at.y(), room.bottom() + 1 - size.height())));
    }
    move(at);
}

namespace {

bool Shown(const QWidget* part)
{
    // Asked before the window shows, too: what matters is whether it was hidden.
    return part && !part->isHidden();
}

}  // namespace

int TForm1::AddressRoom() const
{
    // Both grids have the same rows, and so addresses as wide.
    return qMax(0, Grid1->HeaderWidth() - LayoutOf(Organization()).HeaderWidth);
}

int TForm1::ExtraWidth() const
{
    int extra = 2 * AddressRoom();
    if (Shown(columns_[0]))
        extra += 2 * columns_[0]->sizeHint().width();
    if (Shown(panel_))
        extra += panel_->sizeHint().width();
    return extra;
}

int TForm1::BarHeight() const
{
    return Shown(bar_) ? bar_->sizeHint().height() : 0;
}

void TForm1::Relayout()
{
    const int extra = ExtraWidth();
    if (extra != extraWidth_) {
        const int grow = extra - extraWidth_;
        // Taken before the new minimum, which widens the window by itself where it was narrower.
        const int before = this->width();
        extraWidth_ = extra;
        setMinimumWidth(DesignWidth + extra);
        // The grids keep the room they had: the window grows by what the part takes, and
        // gives it back when the part goes, as far as the screen allows.
        if (!isMaximized() && !isFullScreen()) {
            int width = before + grow;
            if (const QScreen* screen = this->screen())
                width = qMin(width, qMax(minimumWidth(), screen->availableGeometry().width()));
            resize(qMax(width, minimumWidth()), height());
        }
    }
    PlaceControls();
}

void TForm1::RelayoutForAddresses()
{
    // Most loads keep the addresses' width, and with it the layout as it stands.
    if (ExtraWidth() != extraWidth_)
        Relayout();
}

TForm1::TPlaces TForm1::Places() const
{
    // The room beyond the design's and the optional parts': each grid takes half of the
    // width, the left half also moving the middle, and both take the height. Each grid is
    // as much wider again as its addresses need.
    TPlaces places;
    places.text = Shown(columns_[0]) ? columns_[0]->sizeHint().width() : 0;
    places.panel = Shown(panel_) ? panel_->sizeHint().width() : 0;
    places.address = AddressRoom();
    places.bar = BarHeight();
    const int wider = qMax(0, width() - DesignWidth - 2 * places.text - places.panel - 2 * places.address);
    places.taller = height() - DesignHeight;
    places.left = wider / 2 + places.address;
    places.right = wider - wider / 2 + places.address;
    places.middle = places.left + places.text;                      // the middle controls, past the left text column
    places.beyond = wider + 2 * places.text + 2 * places.address;  // the right side's controls
    return places;
}

void TForm1::PlaceControls()
{
    const TPlaces p = Places();
    const int bar = p.bar;
    const int taller = p.taller;
    const int middle = p.middle;
    const int beyond = p.beyond;

    if (Shown(bar_))
        bar_->setGeometry(5, 3, 781 + beyond, bar);
    Grid1->setGeometry(5, 3 + bar, 371 + p.left, 310 + taller - bar);
    if (Shown(columns_[0]))
        columns_[0]->setGeometry(376 + p.left, 3 + bar, p.text, 310 + taller - bar);
    scrBar1->setGeometry(387 + middle, 4 + bar, 16, 308 + taller - bar);
    Grid2->setGeometry(415 + middle, 3 + bar, 371 + p.right, 310 + taller - bar);
    if (Shown(columns_[1]))
        columns_[1]->setGeometry(786 + middle + p.right, 3 + bar, p.text, 310 + taller - bar);
    if (Shown(panel_))
        panel_->setGeometry(DesignWidth + beyond, 3, p.panel - 3, height() - 6);

    // The status lines span their side up to the middle, where the organization box stands.
    Info1->setGeometry(3, 319 + taller, 352 + middle, 29);
    Info2->setGeometry(434 + middle, 318 + taller, 352 + p.right + p.text, 29);
    Splitter5->setGeometry(395 + middle, 319 + taller, 62, 1);
    Org->setGeometry(356 + middle, 313 + taller, 78, 33);
    StaticText1->setGeometry(355 + middle, 351 + taller, 78, 19);
    Series->setGeometry(355 + middle, 374 + taller, 78, 22);

    const struct {
        QPushButton* button;
        int left;
        int top;
    } buttons[] = {
        {Open1, 64, 352},           {Save1, 64, 376},           {Clear1, 164, 352},         {About, 163, 376},
        {Open2, 547 + beyond, 352}, {Save2, 547 + beyond, 376}, {Clear2, 648 + beyond, 352}, {Close, 648 + beyond, 376},
    };
    for (const auto& place : buttons)
        place.button->setGeometry(place.left, place.top + taller, 78, 19);
    PlaceKind(0, p);
    PlaceKind(1, p);
}

void TForm1::OrganizationChanged()
{
    // A change set in code shows on the buttons too, without coming back as a click.
    {
        const QSignalBlocker blocker(OrgItems);
        OrgItems->button(state_.Organization() == org8 ? 0 : 1)->setChecked(true);
    }
    for (TStringGrid* grid : {Grid1, Grid2})
        grid->OrganizationChanged();
    ApplyOrganization();
}

void TForm1::ApplyOrganization()
{
    const TOrganization organization = Organization();
    for (TStringGrid* grid : {Grid1, Grid2})
        grid->ShowAddress(CellAddress(organization, grid->Col(), grid->Row()));
    state_.SetCurrentAddress(CellAddress(organization, Grid2->Col(), Grid2->Row()));
    scrBar1->update();
    for (int side = 0; side < 2; ++side)
        ShowStatus(side);  // the checksum verdict writes its values as the view shows them
    RelayoutForAddresses();
}

void TForm1::ShowCell(int address)
{
    const TCell cell = CellOfAddress(Organization(), address);
    for (TStringGrid* grid : {Grid1, Grid2}) {
        grid->MoveTo(cell.Col, cell.Row);
        grid->ShowAddress(address);
    }
    state_.SetCurrentAddress(address);
}

void TForm1::DumpChanged(int side)
{
    ShowStatus(side);
    scrBar1->update();
}

void TForm1::ShowStatus(int side)
{
    const TDumpSlot& dump = Dump(side);
    if (!dump.Loaded())
        return;
    QLabel* info = side == 0 ? Info1 : Info2;
    const QString path = ShownPath(FromPath(FileOf(side)));
    info->setText(StatusLine(path, dump.Count(), dump.Modified(), files_ && files_->File(side).Written(), dump.Blanked(),
                             info->fontMetrics(), info->contentsRect().width()) +
                  checksums_->Line(side, info->fontMetrics(), info->contentsRect().width()));
    info->setToolTip(path + checksums_->Line(side));
}

void TForm1::ShowKind(int side)
{
    (side == 0 ? Kind1 : Kind2)
        ->setText(Dump(side).Blanked() ? QString()
                                       : QString::fromStdString(ChipKindName(state_.Series(), Dump(side).Count())));
    PlaceKind(side, Places());
}

void TForm1::PlaceKind(int side, const TPlaces& places)
{
    const int top = 352 + places.taller;
    QLabel* kind = side == 0 ? Kind1 : Kind2;
    // The design's place, and the free room around it: between the left side's buttons
    // (CLEAR1 ends at 241) and the organization box (78 wide at 356 + middle), or between
    // that box and the right side's buttons (OPEN2 at 547 + beyond). Taken from the
    // layout's numbers, not from the buttons, which may not have been placed yet.
    const int orgLeft = 356 + places.middle;
    const int designLeft = side == 0 ? 264 : 448 + places.beyond;
    const int roomLeft = side == 0 ? 164 + 78 + 1 : orgLeft + 78 + 1;
    const int roomRight = side == 0 ? orgLeft - 2 : 547 + places.beyond - 2;
    const int frame = 2 * kind->frameWidth() + kind->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    QFont font = PixelFont("MS Sans Serif", 12, true);
    int need = QFontMetrics(font).horizontalAdvance(kind->text()) + frame;
    if (need > 78) {
        // The longer names of the larger chips: the narrow face the About box uses.
        font.setFamily(QStringLiteral("Liberation Sans Narrow"));
        need = QFontMetrics(font).horizontalAdvance(kind->text()) + frame;
    }
    // Where no narrow face is at hand (Windows without Office's Arial Narrow), smaller
    // type keeps the name whole within its room.
    while (need > roomRight - roomLeft + 1 && font.pixelSize() > 8) {
        font.setPixelSize(font.pixelSize() - 1);
        need = QFontMetrics(font).horizontalAdvance(kind->text()) + frame;
    }
    if (kind->font() != font)
        kind->setFont(font);
    const int width = qBound(78, need, roomRight - roomLeft + 1);
    const int left = qBound(roomLeft, designLeft + 39 - width / 2, roomRight + 1 - width);
    kind->setGeometry(width == 78 ? designLeft : left, top, width, 19);
}

// ---------------------------------------------------------------- the application

void PrepareApplication()
{
    // The resources live in a static library, which the linker would otherwise drop.
    Q_INIT_RESOURCE(resources);
    // A file-size limit then fails the write, which is reported, instead of killing the program.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    // Windows has no Liberation Sans Narrow; Arial Narrow, of the same widths, comes with Office.
    QFont::insertSubstitution(QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Names the place where QSettings keeps the sides' folders, the platform's standard one.
    QApplication::setOrganizationName(QString::fromLatin1(ProgramTitle));
    QApplication::setApplicationName(QString::fromLatin1(ProgramTitle));
    QApplication::setApplicationVersion(QStringLiteral(TARVANE_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarvane_dump.png")));
}

void OpenCommandLineFiles(TForm1& form, const QStringList& files)
{
    if (files.isEmpty())
        return;
    // Once the window shows: a message about a file that cannot be opened then has a
    // window to stand over.
    QPointer<TForm1> window(&form);
    QTimer::singleShot(0, &form, Guarded([window, files] {
        for (int side = 0; side < files.size() && window; ++side)
            // The full path, as the open dialog gives it, for the status line.
            window->OpenFile(side, QFileInfo(files[side]).absoluteFilePath());
    }));
}

int RunApplication(int argc, char** argv, const QStringList& files)
{
    TApplication app(argc, argv);
    InstallTranslations();
    int status = 0;
    try {
        PrepareApplication();
        TForm1 form;
        TAboutBox about(&form);
        AboutBox = &about;
        form.show();
        OpenCommandLineFiles(form, files);
        app.exec();
    } catch (const std::exception& error) {
        status = 1;
        QMessageBox::critical(nullptr, QString::fromLatin1(ProgramTitle), QString::fromLocal8Bit(error.what()));
    } catch (...) {
        status = 1;
        QMessageBox::critical(nullptr, QString::fromLatin1(ProgramTitle), TForm1::tr("An unexpected error occurred."));
    }
    AboutBox = nullptr;
    return status;
}
