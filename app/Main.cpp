#include "Main.h"

#include <csignal>
#include <exception>
#include <memory>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QTimer>

#include "ChipKind.h"
#include "CommandLine.h"
#include "DumpFileDialogs.h"
#include "DialogFolders.h"
#include "DifferenceSummary.h"
#include "Differences.h"
#include "FileWatch.h"
#include "GridContents.h"
#include "Guarded.h"
#include "MarkedScrollBar.h"
#include "SideActions.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "Translations.h"
#include "Unit1.h"
#include "Version.h"

TForm1* Form1 = nullptr;

namespace {

const char* const ProgramTitle = "Tarvane_dump";
const char* const BinSuffix = "BIN";
const QColor clNavy(0, 0, 128);
const QColor clAqua(0, 255, 255);
const QColor clRed(255, 0, 0);
const QColor clMaroon(128, 0, 0);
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
T* Place(T* control, int left, int top, int width, int height, const QFont& font)
{
    control->setGeometry(left, top, width, height);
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

QPushButton* Button(QWidget* parent, const char* text, int left, int top)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    return Place(button, left, top, 78, 19, PixelFont("MS Serif", 9));
}

TStringGrid* Grid(QWidget* parent, int left)
{
    auto* grid = new TStringGrid(parent);
    Place(grid, left, 3, 371, 310, PixelFont("Times New Roman", 11));
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, cl3DLight);
    grid->setPalette(palette);
    return grid;
}

// Qt's own dialog matches the filter whatever the case of the extension; a desktop's native
// one may not, and would hide dump.bin behind "*.BIN". A save asks before replacing a file.
void PrepareDumpDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromLatin1(BinSuffix));
    PrepareFormatFilters(dialog, mode == QFileDialog::AcceptOpen);
}

QString Quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString::fromLatin1(ProgramTitle));
    setFixedSize(793, 402);
    move(205, 120);
    setFont(PixelFont("Times New Roman", 12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, clBtnFace);
    setPalette(palette);
    setAutoFillBackground(true);

    Grid1 = Grid(this, 5);
    Grid2 = Grid(this, 415);

    scrBar1 = new TMarkedScrollBar(this);
    scrBar1->setGeometry(387, 4, 16, 308);
    scrBar1->setRange(1, 128);
    scrBar1->setValue(1);
    scrBar1->setPageStep(1);
    scrBar1->setFocusPolicy(Qt::NoFocus);

    const QFont infoFont = PixelFont("MS Sans Serif", 11, true);
    const QFont kindFont = PixelFont("MS Sans Serif", 12, true);
    Info1 = StaticText(this, infoFont);
    Info1->setGeometry(3, 319, 352, 29);
    Info2 = StaticText(this, infoFont);
    Info2->setGeometry(434, 318, 352, 29);
    Info1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Info2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel** kind : {&Kind1, &Kind2}) {
        *kind = StaticText(this, kindFont);
        (*kind)->setAlignment(Qt::AlignCenter);
        (*kind)->setFrameStyle(QFrame::Panel | QFrame::Raised);
        (*kind)->setLineWidth(1);
    }
    Kind1->setGeometry(264, 352, 78, 19);
    Kind2->setGeometry(448, 352, 78, 19);

    const QFont smallFont = PixelFont("Times New Roman", 11);
    Org = Place(new QGroupBox(QStringLiteral("Organization"), this), 356, 313, 78, 33, smallFont);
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
    StaticText1->setGeometry(355, 351, 78, 19);
    StaticText1->setText(QStringLiteral("   Series:"));

    Series = Place(new QComboBox(this), 355, 374, 78, 22, smallFont);
    Series->addItems({QStringLiteral("93cXX"), QStringLiteral("24cXX")});

    Open1 = Button(this, "OPEN1", 64, 352);
    Save1 = Button(this, "SAVE1", 64, 376);
    Clear1 = Button(this, "CLEAR1", 164, 352);
    About = Button(this, "ABOUT", 163, 376);
    Open2 = Button(this, "OPEN2", 547, 352);
    Save2 = Button(this, "SAVE2", 547, 376);
    Clear2 = Button(this, "CLEAR2", 648, 352);
    Close = Button(this, "EXIT", 648, 376);

    Splitter5 = new QFrame(this);
    Splitter5->setGeometry(395, 319, 62, 1);
    Splitter5->setAutoFillBackground(true);
    QPalette black = Splitter5->palette();
    black.setColor(QPalette::Window, Qt::black);
    Splitter5->setPalette(black);
    Splitter5->setCursor(Qt::SplitHCursor);
    // A graphic control, painted on the form itself beneath every windowed control: Org
    // and Info2 cover it along all of its length.
    Splitter5->lower();

    QWidget* tabOrder[] = {Close,  Grid1, OrgItems->button(0), OrgItems->button(1), Grid2, Open2, About,
                           Series, Open1, Save1,               Save2,               Clear1, Clear2};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    TStringGrid* grids[] = {Grid1, Grid2};
    TDumpSlot* dumps[] = {&Slot1, &Slot2};
    QLabel* infos[] = {Info1, Info2};
    QLabel* kinds[] = {Kind1, Kind2};
    for (int side = 0; side < 2; ++side) {
        sides_[side].Slot = dumps[side];
        sides_[side].Grid = grids[side];
        sides_[side].Info = infos[side];
        sides_[side].Kind = kinds[side];
    }

    connect(Grid1, &TStringGrid::SelectCell, this, Guarded(this, &TForm1::Grid1SelectCell));
    connect(Grid2, &TStringGrid::SelectCell, this, Guarded(this, &TForm1::Grid2SelectCell));
    connect(Grid1, &TStringGrid::GetEditMask, this, Guarded(this, &TForm1::Grid1GetEditMask));
    connect(Grid2, &TStringGrid::GetEditMask, this, Guarded(this, &TForm1::Grid2GetEditMask));
    connect(Grid1, &TStringGrid::SetEditText, this, Guarded(this, &TForm1::Grid1SetEditText));
    connect(Grid2, &TStringGrid::SetEditText, this, Guarded(this, &TForm1::Grid2SetEditText));
    connect(Grid1, &TStringGrid::DrawCell, this, Guarded(this, &TForm1::Grid1DrawCell));
    connect(Grid2, &TStringGrid::DrawCell, this, Guarded(this, &TForm1::Grid2DrawCell));
    connect(Grid1, &TStringGrid::TopRowChanged, this, Guarded(this, &TForm1::Grid1TopRowChanged));
    connect(Grid2, &TStringGrid::TopRowChanged, this, Guarded(this, &TForm1::Grid2TopRowChanged));
    connect(Grid1, &TStringGrid::HistoryKey, this, Guarded(this, &TForm1::Grid1HistoryKey));
    connect(Grid2, &TStringGrid::HistoryKey, this, Guarded(this, &TForm1::Grid2HistoryKey));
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
    connect(Series, &QComboBox::activated, this, Guarded(this, &TForm1::SeriesChange));
    connect(scrBar1, &QScrollBar::valueChanged, this, Guarded(this, &TForm1::scrBar1Change));
    connect(scrBar1, &TMarkedScrollBar::GetMarks, this, Guarded(this, &TForm1::scrBar1GetMarks));
    connect(scrBar1, &TMarkedScrollBar::GetSummary, this, Guarded(this, &TForm1::scrBar1GetSummary));
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this,
            Guarded(this, &TForm1::NextDifferenceKey));
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this), &QShortcut::activated, this,
            Guarded(this, &TForm1::PreviousDifferenceKey));
    actions_ = new TSideActions(this);
    watch_ = new TFileWatch(this);

    FormCreate();
}

TForm1::~TForm1()
{
    // Tearing the window down closes an open cell editor, which commits its entry, and resets
    // the grids' scrolling; by then this is no longer a TForm1 to hand either of them to.
    Grid1->disconnect(this);
    Grid2->disconnect(this);
    scrBar1->disconnect(this);
}

int TForm1::OrgItemIndex() const
{
    return OrgItems->checkedId();
}

void TForm1::SetOrgItemIndex(int index)
{
    OrgItems->button(index)->setChecked(true);
}

TOrganization TForm1::Organization() const
{
    return OrganizationFromIndex(OrgItemIndex());
}

void TForm1::FormCreate()
{
    SetLayout(Organization(), *Grid1, *Grid2);
    const QString prompt = QString(32, QLatin1Char(' ')) + QStringLiteral("Select and open the file.");
    Info1->setText(prompt);
    Info2->setText(prompt);
    Slot1.Loaded = false;
    Slot2.Loaded = false;
    Series->setCurrentIndex(0);
}

void TForm1::CloseClick()
{
    if (!DiscardAllowed(0, 1))
        return;
    exiting_ = true;
    QApplication::quit();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Guard([&] {
        if (exiting_ || DiscardAllowed(0, 1))
            event->accept();
    });
}

bool TForm1::DiscardAllowed(int first, int last)
{
    QList<int> changed;
    for (int side = first; side <= last; ++side)
        if (sides_[side].Slot->Loaded && sides_[side].History.Modified())
            changed << side + 1;
    if (changed.isEmpty())
        return true;
    const QString text = changed.size() == 1
                             ? tr("Side %1 has changes that were not saved.\nDiscard them?").arg(changed.constFirst())
                             : tr("Sides 1 and 2 have changes that were not saved.\nDiscard them?");
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(ProgramTitle), text, QMessageBox::Discard | QMessageBox::Cancel,
                    this);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Discard;
}

void TForm1::GridSelectCell(int side, int col, int row)
{
    CurrentAddress = CellAddress(Organization(), col, row);
    ShowAddress(*sides_[side].Grid, CurrentAddress);
    // Moving the bar moves the current cells, so it stands at the current row and steps
    // from there; it only shows the row here, and moves no grid.
    const QSignalBlocker blocker(scrBar1);
    scrBar1->setValue(row);
}

void TForm1::GridGetEditMask(int side, int col, int row, QString& mask)
{
    mask = QString::fromStdString(EditMask(*sides_[side].Slot, Organization(), col, row));
}

void TForm1::GridSetEditText(int side, int col, int row, const QString& value)
{
    TSide& s = sides_[side];
    const TOrganization organization = Organization();
    const int address = CellAddress(organization, col, row);
    const TByteRange range = BytesOfCell(organization, address);
    const bool holds = address >= 0 && address < ViewCount(*s.Slot, organization);
    const std::vector<uint8_t> before = holds ? ReadBytes(*s.Slot, range.First, range.Count) : std::vector<uint8_t>();
    if (StoreCellText(*s.Slot, organization, address, value.toStdString()))
        s.History.Record({range.First, before, ReadBytes(*s.Slot, range.First, range.Count)});
    // The cell shows what the slot now holds, in the form a fill writes, so equal values
    // on both sides always read the same.
    s.Grid->SetCell(col, row, QString::fromStdString(CellText(*s.Slot, organization, address)));
    RepaintGrids();
}

void TForm1::GridDrawCell(int side, int col, int row, QColor& colour)
{
    if (col == 0 && row == 0)
        colour = clRed;
    else if (col == 0 || row == 0)
        colour = clMaroon;
    else if (CellMarked(sides_[side].Grid->Cell(col, row).toStdString(), Other(side).Grid->Cell(col, row).toStdString(),
                        Other(side).Slot->Loaded))
        colour = clRed;
}

void TForm1::OpenClick(int side)
{
    TSide& s = sides_[side];
    // Deleted only once the grids have repainted: tearing a file dialog down takes longer
    // than reading and showing the dump, and need not hold up the grids. The repaint is a
    // posted event of low priority, which a plain deleteLater would overtake; a zero timer
    // runs after it.
    const std::unique_ptr<QFileDialog, void (*)(QFileDialog*)> later(
        new QFileDialog(this), [](QFileDialog* d) { QTimer::singleShot(0, d, &QObject::deleteLater); });
    QFileDialog& dialog = *later;
    PrepareDumpDialog(dialog, QFileDialog::AcceptOpen);
    StartInSideFolder(dialog, side, s.FileName);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        // A cancelled open shows the side's dump again; a side never opened stays as it is.
        if (s.Slot->Loaded)
            ShowLoaded(side);
        return;
    }
    OpenFile(side, dialog.selectedFiles().constFirst());
}

void TForm1::OpenFile(int side, const QString& path, bool askFirst)
{
    TSide& s = sides_[side];
    if (askFirst && !DiscardAllowed(side, side)) {
        // As a cancelled open: the side's own dump is shown again, edits and all.
        ShowLoaded(side);
        return;
    }
    const TLoadResult result = LoadDump(*s.Slot, path.toStdString());
    if (!result.Ok) {
        QMessageBox::warning(this, QString::fromLatin1(ProgramTitle), OpenFailureText(path, result, side));
        return;
    }
    s.FileName = path;
    s.History.Clear();
    ShowLoaded(side);
    watch_->Opened(side, path);
    RememberSideFolder(side, path);
    const QString notice = OpenNoticeText(path, result);
    if (!notice.isEmpty())
        QMessageBox::warning(this, QString::fromLatin1(ProgramTitle), notice);
    actions_->Opened();
}

void TForm1::ShowLoaded(int side)
{
    TSide& s = sides_[side];
    s.Kind->setText(QString::fromStdString(ChipKindName(SeriesFromIndex(Series->currentIndex()), s.Slot->Count)));
    FillGrid(side);
    s.Slot->Loaded = true;
    RepaintGrids();
}

void TForm1::ShowStatus(int side)
{
    TSide& s = sides_[side];
    if (!s.Slot->Loaded)
        return;
    s.Info->setText(StatusLine(s.FileName, s.Slot->Count, s.History.Modified(), s.Info->fontMetrics(),
                               s.Info->contentsRect().width()) +
                    ChecksumLine(side));
    s.Info->setToolTip(s.FileName);
}

void TForm1::ShowChanged(int side)
{
    FillGrid(side);
    RepaintGrids();
}

void TForm1::SaveClick(int side)
{
    TSide& s = sides_[side];
    if (!s.Slot->Loaded || s.Slot->Count == 0) {
        QMessageBox::information(this, QString::fromLatin1(ProgramTitle),
                                 tr("Side %1 holds no data: there is nothing to save.").arg(side + 1));
        return;
    }
    QFileDialog dialog(this);
    PrepareDumpDialog(dialog, QFileDialog::AcceptSave);
    StartInSideFolder(dialog, side, QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    const QString path = dialog.selectedFiles().constFirst();
    const TSaveResult result =
        SaveDumpAs(*s.Slot, path.toStdString(), Organization(), SaveFormat(dialog.selectedNameFilter(), path));
    if (!result.Ok) {
        QMessageBox::critical(this, QString::fromLatin1(ProgramTitle),
                              tr("Cannot save %1: %2.\nNothing was written; a file already there is unchanged.")
                                  .arg(Quoted(path), QString::fromStdString(result.Error)));
        return;
    }
    // As after "Save As" anywhere: the side now stands for the file it was saved to.
    s.FileName = path;
    s.History.MarkSaved();
    watch_->Saved(side, path);
    RememberSideFolder(side, path);
    ShowStatus(side);
}

void TForm1::ClearClick(int side)
{
    ClearGrid(*sides_[side].Grid);
    sides_[side].Kind->clear();
    RepaintGrids();
}

void TForm1::OrgClick()
{
    SetLayout(Organization(), *Grid1, *Grid2);
    FillGrid(0);
    FillGrid(1);
    RepaintGrids();
}

void TForm1::SeriesChange()
{
    const TSeries series = SeriesFromIndex(Series->currentIndex());
    for (TSide& s : sides_)
        s.Kind->setText(QString::fromStdString(ChipKindName(series, s.Slot->Count)));
}

void TForm1::scrBar1Change(int position)
{
    Grid1->SetRow(position);
    Grid2->SetRow(position);
}

void TForm1::scrBar1GetMarks(QVector<int>& rows)
{
    for (int row : DifferingRows(DifferingAddresses(Shown(0), Shown(1)), Organization()))
        rows.append(row);
}

void TForm1::scrBar1GetSummary(QString& text)
{
    const TOrganization organization = Organization();
    text = DifferenceSummary(Shown(0), Shown(1), organization,
                             UnshownDifference(*sides_[0].Slot, *sides_[1].Slot, organization));
    actions_->AppendSwapHint(text);
    text += ChecksumNote();
}

TShownGrid TForm1::Shown(int side)
{
    return {GridTexts(*sides_[side].Grid, Organization()), sides_[side].Slot->Loaded};
}

void TForm1::GridTopRowChanged(int side, int row)
{
    // The other grid's scrolling comes back here; it already shows these rows.
    if (aligning_)
        return;
    aligning_ = true;
    Other(side).Grid->ScrollToRow(row);
    aligning_ = false;
}

void TForm1::GoToDifference(bool forward)
{
    const TOrganization organization = Organization();
    const int address = NextDifference(DifferingAddresses(Shown(0), Shown(1)), CurrentAddress, forward);
    if (address < 0)
        return;
    const TCell cell = CellOfAddress(organization, address);
    for (TSide& s : sides_) {
        s.Grid->MoveTo(cell.Col, cell.Row);
        ShowAddress(*s.Grid, address);
    }
    CurrentAddress = address;
}

void TForm1::GridHistoryKey(int side, bool redo)
{
    TSide& s = sides_[side];
    if (redo ? s.History.Redo(*s.Slot) : s.History.Undo(*s.Slot))
        ShowChanged(side);
}

void TForm1::GridContextMenu(int side, int col, int row, const QPoint& at)
{
    TSide& s = sides_[side];
    // A right click outside the selection works on the cell clicked.
    if (!s.Grid->SelectedCells().contains(QPoint(col, row)))
        s.Grid->MoveTo(col, row);
    const TEditStep step = TakeFromOtherStep(side);
    QMenu menu(this);
    QAction* take = menu.addAction(tr("Take values from side %1").arg(2 - side));
    take->setEnabled(step.Before != step.After);
    connect(take, &QAction::triggered, this, Guarded([this, side] { TakeFromOther(side); }));
    AddChecksumFix(menu, side);
    menu.addSeparator();
    QAction* undo = menu.addAction(tr("Undo") + QStringLiteral("\tCtrl+Z"));
    undo->setEnabled(s.History.CanUndo());
    connect(undo, &QAction::triggered, this, Guarded([this, side] { GridHistoryKey(side, false); }));
    QAction* redo = menu.addAction(tr("Redo") + QStringLiteral("\tCtrl+Shift+Z"));
    redo->setEnabled(s.History.CanRedo());
    connect(redo, &QAction::triggered, this, Guarded([this, side] { GridHistoryKey(side, true); }));
    actions_->AddToMenu(menu, side);
    menu.exec(at);
}

TEditStep TForm1::TakeFromOtherStep(int side)
{
    TSide& s = sides_[side];
    if (!s.Slot->Loaded || !Other(side).Slot->Loaded)
        return {};
    const TOrganization organization = Organization();
    std::vector<int> addresses;
    for (const QPoint& cell : s.Grid->SelectedCells())
        addresses.push_back(CellAddress(organization, cell.x(), cell.y()));
    return TakeStep(*s.Slot, *Other(side).Slot, organization, addresses);
}

void TForm1::TakeFromOther(int side)
{
    TSide& s = sides_[side];
    if (s.History.Apply(*s.Slot, TakeFromOtherStep(side)))
        ShowChanged(side);
}

void TForm1::AboutClick()
{
    AboutBox->exec();
}

void TForm1::FillGrid(int side)
{
    ::FillGrid(*sides_[side].Grid, *sides_[side].Slot, Organization());
}

void TForm1::RepaintGrids()
{
    Grid1->Repaint();
    Grid2->Repaint();
    scrBar1->update();
    ShowStatus(0);
    ShowStatus(1);
}

void PrepareApplication()
{
    // The resources live in a static library, which the linker would otherwise drop.
    Q_INIT_RESOURCE(resources);
    // A file-size limit then fails the write, which is reported, instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Names the place where QSettings keeps the sides' folders, the platform's standard one.
    QApplication::setOrganizationName(QString::fromLatin1(ProgramTitle));
    QApplication::setApplicationName(QString::fromLatin1(ProgramTitle));
    QApplication::setApplicationVersion(QStringLiteral(TARVANE_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarvane_dump.png")));
}

int RunApplication(int argc, char** argv)
{
    TApplication app(argc, argv);
    InstallTranslations();
    QStringList files;
    if (!CommandLineFiles(app.arguments(), files))
        return 2;
    try {
        PrepareApplication();
        TForm1 form;
        Form1 = &form;
        TAboutBox about(&form);
        AboutBox = &about;
        form.show();
        OpenCommandLineFiles(form, files);
        app.exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QString::fromLatin1(ProgramTitle), QString::fromLocal8Bit(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QString::fromLatin1(ProgramTitle), TForm1::tr("An unexpected error occurred."));
    }
    Form1 = nullptr;
    AboutBox = nullptr;
    return 0;
}
