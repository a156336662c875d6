#pragma once
// Drives the real main window as a user does: clicks, typing into cells, answering the
// file dialogs and message boxes that the commands open. Shared by the window tests and
// the screenshot tool.

#include <algorithm>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QButtonGroup>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include "Main.h"
#include "StringGrid.h"
#include "Unit1.h"

// The window a user would answer first: a popup menu over a modal dialog.
// The parts the window's features put in its places, found as they are named: the find bar
// above the grids, the list of differences at the right edge, the text column beside the
// side's grid (side 0 or 1). Null before the feature has made them.
inline QWidget* FindBarOf(const QWidget* form)
{
    return form->findChild<QWidget*>(QStringLiteral("findBar"));
}

inline QWidget* DifferencePanelOf(const QWidget* form)
{
    return form->findChild<QWidget*>(QStringLiteral("differencePanel"));
}

inline QWidget* TextColumnOf(const QWidget* form, int side)
{
    return form->findChild<QWidget*>(QStringLiteral("textColumn%1").arg(side + 1));
}

inline QWidget* TopModal()
{
    QWidget* modal = QApplication::activePopupWidget();
    return modal ? modal : QApplication::activeModalWidget();
}

// Closes a modal window as Escape would, once the event loop runs again.
inline void CloseModal(QWidget* modal)
{
    QMetaObject::invokeMethod(modal, modal->inherits("QDialog") ? "reject" : "close", Qt::QueuedConnection);
}

// Answers the modal windows a command opens, in order. Polls, since a dialog opens inside
// the command's own event loop and a single early shot would miss it.
class ModalScript : public QObject {
public:
    using Step = std::function<bool(QWidget*)>;

    ModalScript()
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    }

    ModalScript& Then(Step step)
    {
        steps_.append(std::move(step));
        timer_.start();
        return *this;
    }

    // The file dialog accepts path as if typed into its name field.
    ModalScript& ChooseFile(const QString& path)
    {
        return Then([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            // As typed: whatever the dialog had selected before no longer counts.
            dialog->selectFile(path);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return true;
        });
    }

    ModalScript& CancelFileDialog()
    {
        return Then([](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return true;
        });
    }

    // A message box: its text is kept in *text, and the button is pressed.
    ModalScript& AnswerMessage(QString* text, QMessageBox::StandardButton button = QMessageBox::Ok)
    {
        return Then([text, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return false;
            if (text)
                *text = box->text();
            QAbstractButton* pressed = box->button(button);
            if (!pressed)
                pressed = box->buttons().value(0);
            QMetaObject::invokeMethod(pressed, "click", Qt::QueuedConnection);
            return true;
        });
    }

    bool Done() const { return steps_.isEmpty(); }

private:
    void Poll()
    {
        // A context menu is a popup, not a modal window, but it is answered the same way.
        QWidget* modal = TopModal();
        if (steps_.isEmpty()) {
            timer_.stop();
            return;
        }
        // A window that never comes, or one the script cannot answer, must not hang the
        // test: after a while every modal window is closed and the script stays unfinished.
        if (!started_.isValid())
            started_.start();
        if (started_.hasExpired(10000)) {
            if (modal)
                CloseModal(modal);
            return;
        }
        if (modal && modal->isVisible() && steps_.first()(modal))
            steps_.removeFirst();
    }

    QList<Step> steps_;
    QTimer timer_;
    QElapsedTimer started_;
};

inline QRect CellRect(TStringGrid* grid, int col, int row)
{
    return grid->visualRect(grid->model()->index(row - 1, col - 1)).translated(grid->viewport()->pos());
}

inline void ClickCell(TStringGrid* grid, int col, int row)
{
    const QRect rect = grid->visualRect(grid->model()->index(row - 1, col - 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// Each key goes where the keyboard focus is: the first one lands on the grid and opens
// its editor, the rest go into the editor.
inline void TypeKeys(const QString& text)
{
    for (QChar ch : text) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        QTest::keyClick(target, ch.toLatin1());
    }
}

inline void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A dump whose byte i is (i * 7 + seed) & 0xFF: no two neighbours alike.
inline QByteArray SampleDump(int size, int seed = 0)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + seed) & 0xFF);
    return data;
}

// The bytes a side's document holds.
inline QByteArray HeldBytes(const TDumpSlot& slot)
{
    const std::vector<uint8_t>& bytes = slot.Bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// The address of data cell (col, row), counted from 1, of the view: 16 bytes or 8 words a row.
inline int ExpectedAddress(TOrganization organization, int col, int row)
{
    return (row - 1) * (organization == org8 ? 16 : 8) + col - 1;
}

// The data cell (col, row), counted from 1, that shows address of the view.
inline QPoint ExpectedCellAt(TOrganization organization, int address)
{
    const int perRow = organization == org8 ? 16 : 8;
    return QPoint(address % perRow + 1, address / perRow + 1);
}

// Cells (col, row) in the order they are read: row by row, each from the left.
inline QVector<QPoint> InReadingOrder(QVector<QPoint> cells)
{
    std::sort(cells.begin(), cells.end(),
              [](const QPoint& a, const QPoint& b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    return cells;
}

// What a side that shows data should show at address of the view, worked out here from
// the bytes it was given rather than asked of the program: two upper-case hex digits a
// byte; under 16-bit a blank and four digits a word, high byte first, or a blank and two
// digits for the odd last byte of a dump of odd length; a single blank past the data.
inline QString ExpectedCell(const QByteArray& data, TOrganization organization, int address)
{
    const auto hex = [](uint value, int digits) {
        return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
    };
    if (organization == org8)
        return address < data.size() ? hex(uint8_t(data[address]), 2) : QStringLiteral(" ");
    if (2 * address >= data.size())
        return QStringLiteral(" ");
    if (2 * address + 1 == data.size())
        return " " + hex(uint8_t(data[2 * address]), 2);
    return " " + hex(uint(uint8_t(data[2 * address])) << 8 | uint8_t(data[2 * address + 1]), 4);
}

// A fresh main window, whose sides hold nothing yet, and a folder for the files it opens
// and saves. Sides are counted as the user counts them: 1 is the left one.
class TestWindow {
public:
    TestWindow()
    {
        form_ = std::make_unique<TForm1>();
        AboutBox = new TAboutBox(form_.get());
        form_->show();
        Reactivate();
        strayWatch_.setInterval(250);
        QObject::connect(&strayWatch_, &QTimer::timeout, [this] { CloseStrayModal(); });
        strayWatch_.start();
    }

    ~TestWindow()
    {
        strayWatch_.stop();
        form_.reset();
        AboutBox = nullptr;
        if (!stray_.isEmpty())
            QTest::qFail(qPrintable("a window no one answered: " + stray_.join("; ")), __FILE__, __LINE__);
    }

    TForm1* Form() const { return form_.get(); }
    TStringGrid* Grid(int side) const { return side == 1 ? form_->Grid1 : form_->Grid2; }
    // The side's document.
    TDumpSlot& SlotOf(int side) const { return form_->Dump(side - 1); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    QString Dump(const QString& name, const QByteArray& data) const
    {
        WriteFile(Path(name), data);
        return Path(name);
    }

    // Presses OPEN and answers its dialog, and the message box after it if message is given.
    bool Open(int side, const QString& path, QString* message = nullptr)
    {
        ModalScript script;
        script.ChooseFile(path);
        if (message)
            script.AnswerMessage(message);
        QTest::mouseClick(side == 1 ? form_->Open1 : form_->Open2, Qt::LeftButton);
        return script.Done() && Reactivate();
    }

    // Presses SAVE and answers its dialog, and the question or message after it if asked.
    bool Save(int side, const QString& path, QString* message = nullptr)
    {
        ModalScript script;
        script.ChooseFile(path);
        if (message)
            script.AnswerMessage(message, QMessageBox::Yes);
        QTest::mouseClick(side == 1 ? form_->Save1 : form_->Save2, Qt::LeftButton);
        return script.Done() && Reactivate();
    }

    void SetOrganization(int item) { QTest::mouseClick(form_->OrgItems->button(item), Qt::LeftButton); }

    // The first data cell among the side's first rows (all of them unless given) that does
    // not show what ExpectedCell makes of data under the window's organization, told as
    // a sentence; empty when every one does.
    QString CellsDifferFrom(int side, const QByteArray& data, int rows = -1) const
    {
        TStringGrid* grid = Grid(side);
        const TOrganization organization = form_->Organization();
        if (rows < 0)
            rows = grid->RowCount() - 1;
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col < grid->ColCount(); ++col) {
                const int address = ExpectedAddress(organization, col, row);
                const QString want = ExpectedCell(data, organization, address);
                if (grid->Cell(col, row) != want)
                    return QString("side %1, cell (%2,%3), address %4: shows \"%5\", expected \"%6\"")
                        .arg(side).arg(col).arg(row).arg(address).arg(grid->Cell(col, row), want);
            }
        return QString();
    }

    // Opens the context menu on data cell (col, row) of the side and picks the last entry
    // whose text starts with item (the keys an entry names follow a tab), if it can be
    // picked. *enabled, if given, tells whether it could; *found, if given, whether the menu had it.
    // A message box the entry opens is answered and its text kept in *message.
    bool ContextMenu(int side, int col, int row, const QString& item, bool* enabled, QString* message = nullptr,
                     bool* found = nullptr)
    {
        bool had = false;
        bool can = false;
        ModalScript script;
        script.Then([item, &can, &had](QWidget* modal) {
            auto* menu = qobject_cast<QMenu*>(modal);
            if (!menu)
                return false;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().startsWith(item))
                    chosen = action;
            had = chosen != nullptr;
            can = chosen && chosen->isEnabled();
            if (can) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
            return true;
        });
        if (message)
            script.AnswerMessage(message);
        TStringGrid* grid = Grid(side);
        const QPoint at = grid->visualRect(grid->model()->index(row - 1, col - 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        if (enabled)
            *enabled = can;
        if (found)
            *found = had;
        return script.Done() && Reactivate();
    }

    // The offscreen platform does not hand activation back to the window when a dialog closes.
    bool Reactivate()
    {
        form_->activateWindow();
        return QTest::qWaitForWindowActive(form_.get());
    }

private:
    // A modal window that no script answers, such as a message the test did not expect,
    // would hold the test in its event loop until CTest stops it, saying nothing of why:
    // one left open this long is closed, and the test fails naming it.
    void CloseStrayModal()
    {
        QWidget* modal = TopModal();
        if (modal != strayModal_) {
            strayModal_ = modal;
            straySince_.start();
            return;
        }
        if (!modal || !straySince_.hasExpired(20000))
            return;
        const auto* box = qobject_cast<QMessageBox*>(modal);
        stray_ << QString("%1 \"%2\"").arg(modal->metaObject()->className(), box ? box->text() : modal->windowTitle());
        // Said at once: what the test does next, with the window no longer active, may end it.
        qWarning("closing a window no one answered: %s", qPrintable(stray_.constLast()));
        CloseModal(modal);
        QMetaObject::invokeMethod(form_.get(), [this] { form_->activateWindow(); }, Qt::QueuedConnection);
        strayModal_ = nullptr;
    }

    QTemporaryDir dir_;
    std::unique_ptr<TForm1> form_;
    QTimer strayWatch_;
    QPointer<QWidget> strayModal_;
    QElapsedTimer straySince_;
    QStringList stray_;
};

// The red of a difference mark or tick, as painted (anti-aliasing included).
inline bool IsRed(const QColor& c)
{
    return c.red() >= 200 && c.green() < 80 && c.blue() < 80;
}

// A tick on the scroll bar, of any strength: full red where its rows all differ, paler the
// fewer of them do.
inline bool IsTick(const QColor& c)
{
    return c.red() >= 200 && c.red() - c.green() >= 60 && c.red() - c.blue() >= 60;
}

#ifdef SREC_CAT
// srec_cat with these arguments, run in folder; its exit status, or -1 when it did not end
// normally. What it says on stderr is passed on as a warning.
inline int RunSrecCat(const QString& folder, const QString& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.startCommand(QStringLiteral(SREC_CAT " ") + arguments);
    if (!process.waitForFinished(30000))
        return -1;
    const QByteArray said = process.readAllStandardError();
    if (!said.isEmpty())
        qWarning("srec_cat: %s", said.constData());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
#endif

// Whether data cell (col, row) of grid is painted in the red of a difference mark, as the
// window shows it now.
inline bool PaintedRed(QWidget* window, TStringGrid* grid, int col, int row)
{
    QCoreApplication::processEvents();
    QTest::qWait(20);
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    const QRect cell = CellRect(grid, col, row).translated(grid->mapTo(window, QPoint(0, 0)));
    for (int y = cell.top(); y < cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.right(); ++x)
            if (IsRed(image.pixelColor(x, y)))
                return true;
    return false;
}

// The values whose tick the bar paints, read off the bar painted anew on its own: cheap
// enough to be asked after every action.
inline QList<int> BarTicks(TMarkedScrollBar* bar)
{
    const QImage image = bar->grab().toImage();
    QList<int> values;
    for (int value = bar->minimum(); value <= bar->maximum(); ++value) {
        const QRect tick = bar->TickRect(value);
        if (!tick.isEmpty() && IsTick(image.pixelColor(tick.center().x(), tick.top() + tick.height() / 2)))
            values << value;
    }
    return values;
}

// The rows whose tick the window's scroll bar shows, read off the window's own pixels.
inline QList<int> PaintedTicks(TForm1* form)
{
    QCoreApplication::processEvents();
    QTest::qWait(20);
    const QImage image = form->screen()->grabWindow(form->winId()).toImage();
    QList<int> rows;
    for (int row = form->scrBar1->minimum(); row <= form->scrBar1->maximum(); ++row) {
        const QRect tick = form->scrBar1->TickRect(row);
        const QPoint centre = form->scrBar1->mapTo(form, QPoint(tick.center().x(), tick.top() + tick.height() / 2));
        if (IsTick(image.pixelColor(centre)))
            rows << row;
    }
    return rows;
}

// A test class whose test functions each get a fresh window, closed after them.
class WindowTestCase : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<TestWindow> window_;
    TForm1* form_ = nullptr;

    // A window of its own, the last one gone first: one main window at a time, as the
    // program has.
    void OpenWindow()
    {
        window_.reset();
        window_ = std::make_unique<TestWindow>();
        form_ = window_->Form();
    }

    TStringGrid* Grid(int side) const { return window_->Grid(side); }
    TDumpSlot& SlotOf(int side) const { return window_->SlotOf(side); }

    // left opened on side 1 and right on side 2, through OPEN.
    void OpenBoth(const QByteArray& left, const QByteArray& right)
    {
        QVERIFY(window_->Open(1, window_->Dump("left.bin", left)));
        QVERIFY(window_->Open(2, window_->Dump("right.bin", right)));
    }

    // A key as the user presses it, to whatever has the keyboard focus, and what it set off.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : form_, key, modifiers);
        QCoreApplication::processEvents();
    }

    // The rows whose tick the scroll bar has painted, read off the window's pixels.
    QList<int> PaintedTicks() { return ::PaintedTicks(form_); }

private slots:
    void init() { OpenWindow(); }
    void cleanup()
    {
        window_.reset();
        form_ = nullptr;
    }
};

// Runs the functions of a Test with settings of its own, in a folder that lives as long as
// the test and never the user's, on an offscreen screen of screenSize.
template <class Test>
int RunOnScreen(int argc, char** argv, const QSize& screenSize)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString screens = config.filePath("screens.json");
    WriteFile(screens, QString(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,
                                                 "logicalDpi": 96, "logicalBaseDpi": 96}]})")
                           .arg(screenSize.width())
                           .arg(screenSize.height())
                           .toUtf8());
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
    TApplication app(argc, argv);
    PrepareApplication();
    Test test;
    return QTest::qExec(&test, argc, argv);
}
