// The table model of a side's grid, against a record of both documents that the test keeps
// itself: the texts, marks and editable cells of both grids, their rows as the longer dump
// needs them, the cells and rows each change tells the views of, edits through setData,
// the headers and tooltips, all under QAbstractItemModelTester while the documents are
// opened, edited, undone, blanked, shown and seen in the other organization.

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <set>
#include <vector>

#include "DumpTableModel.h"
#include "GridLayout.h"
#include "GridTestSupport.h"

using namespace gridtest;

// Drives the two table models of a pair of dumps and compares what they show with an independent
// record that the test updates by its own rules. TSides joins the documents, models, model testers
// and records; its Load, Undo, Redo and SetOrganization act on both the real objects and the
// record, while Record changes the record alone and must follow an edit made through a model or
// document. ShownBy reads a grid, Expected computes it from the records, and CheckShown compares
// the two. CheckRepainted then holds the cells that changed against the dataChanged signals caught
// by spies. The check functions return on failure without stopping their caller, so a loop around
// them has to ask QTest::currentTestFailed().
Q_DECLARE_METATYPE(TOrganization)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// A step of the test's own undo history: bytes from First on, before and after.
struct TStep {
    // Offset in bytes whatever the organization. Before and After have the same length, so a step
    // replaces bytes and leaves the dump's size alone.
    int First = 0;
    TBytes Before;
    TBytes After;
};

// The expected state of one side, with its undo history. Steps before index Done are applied and
// can be undone; those from Done on were undone and can be redone.
struct TSideRecord : TRecord {
    std::vector<TStep> Steps;
    size_t Done = 0;
};

// What a grid shows in one cell.
struct TShown {
    // The exact display text, leading spaces included, since the comparison below makes no
    // allowance for padding.
    QString Text;
    bool Marked = false;
    bool Editable = false;
    bool operator==(const TShown& other) const
    {
        return Text == other.Text && Marked == other.Marked && Editable == other.Editable;
    }
};

// Both sides: their documents, the models of their grids, the model testers, and what the
// test knows of each side. Side 0 is the left one. Each model's rows as its signals have
// told them, counted apart from its rowCount.
class TSides {
public:
    TDumpSlot Docs[2];
    TSideRecord Records[2];
    TShownOrganization Shown;
    std::unique_ptr<TDumpTableModel> Models[2];
    std::unique_ptr<QAbstractItemModelTester> Testers[2];
    int Told[2] = {};

    // The tester walks every cell at every signal: a fixture for dumps of megabytes goes
    // without it.
    explicit TSides(bool testers = true)
    {
        for (int side : {0, 1}) {
            Models[side] = std::make_unique<TDumpTableModel>(Docs[side], Docs[1 - side], Shown);
            if (testers)
                Testers[side] = std::make_unique<QAbstractItemModelTester>(
                    Models[side].get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            TDumpTableModel* model = Models[side].get();
            Told[side] = model->rowCount();
            QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                             [this, side](const QModelIndex&, int first, int last) { Told[side] += last - first + 1; });
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                             [this, side](const QModelIndex&, int first, int last) { Told[side] -= last - first + 1; });
            QObject::connect(model, &QAbstractItemModel::modelReset, model,
                             [this, side, model] { Told[side] = model->rowCount(); });
        }
    }

    // Opening starts a new history, so the record drops its steps along with the old bytes; an
    // Undo after it must find nothing to do.
    void Load(int side, const TBytes& bytes)
    {
        Open(Docs[side], bytes);
        TSideRecord& r = Records[side];
        r.Bytes = bytes;
        r.Loaded = true;
        r.Blanked = false;
        r.Steps.clear();
        r.Done = 0;
    }

    // A change of the record's bytes, as the document must make it: a step that changes
    // nothing records nothing; one that changes something shows a blanked side again.
    void Record(int side, TStep step)
    {
        // Leaving here also keeps the steps that can be redone and the blanked state, which an
        // edit without effect must not disturb.
        if (step.Before == step.After)
            return;
        TSideRecord& r = Records[side];
        // Copied before the step is moved into the history below, after which its After bytes are
        // gone.
        std::copy(step.After.begin(), step.After.end(), r.Bytes.begin() + step.First);
        // A new edit discards the undone steps. With three steps and Done at 1, the last two are
        // dropped, the new one becomes Steps[1], and Done ends at 2.
        r.Steps.resize(r.Done);
        r.Steps.push_back(std::move(step));
        ++r.Done;
        r.Blanked = false;
    }

    // The document is asked even when the record has nothing left to undo, so the test also covers
    // that such a call changes nothing and leaves a blanked side blanked.
    void Undo(int side)
    {
        TSideRecord& r = Records[side];
        Docs[side].Undo();
        if (r.Done == 0)
            return;
        // Done is lowered first, so with Done at 2 this takes Steps[1], the last applied step,
        // which stays in the list for Redo.
        const TStep& step = r.Steps[--r.Done];
        std::copy(step.Before.begin(), step.Before.end(), r.Bytes.begin() + step.First);
        r.Blanked = false;
    }

    // The mirror of Undo: the document is called even with nothing to redo, and the record then
    // stays as it is.
    void Redo(int side)
    {
        TSideRecord& r = Records[side];
        Docs[side].Redo();
        if (r.Done == r.Steps.size())
            return;
        // The step at the old Done is the first one undone, so it is read before the count goes
        // up.
        const TStep& step = r.Steps[r.Done++];
        std::copy(step.After.begin(), step.After.end(), r.Bytes.begin() + step.First);
        r.Blanked = false;
    }

    void SetOrganization(TOrganization organization)
    {
        if (Shown.Organization() != organization)
            for (int side : {0, 1})
                Records[side].Blanked = false;
        Shown.Show(organization, Models[0].get(), Models[1].get());
    }

    // Reads the left model for both sides, so it speaks for the right one only while the two were
    // set alike.
    TOrganization Organization() const { return Models[0]->Organization(); }

    // The rows both grids must have, from the record alone.
    int Rows() const { return ExpectedRows(Records[0], Records[1]); }
};

// Every cell of a grid as its model shows it, by address.
std::vector<TShown> ShownBy(const TDumpTableModel& model)
{
    // Filled row by row, so a cell's place in the vector is its address: with 16 columns, row 1
    // and column 2 land at 18.
    std::vector<TShown> shown;
    for (int row = 0; row < model.rowCount(); ++row)
        for (int col = 0; col < model.columnCount(); ++col) {
            const QModelIndex index = model.index(row, col);
            // A valid foreground colour is what counts as a mark here; CheckShown looks separately
            // at which colour it is.
            const QVariant colour = model.data(index, Qt::ForegroundRole);
            shown.push_back({model.data(index, Qt::DisplayRole).toString(), colour.isValid(),
                             model.flags(index).testFlag(Qt::ItemIsEditable)});
        }
    return shown;
}

// What the test's record says every cell of side's grid must show.
std::vector<TShown> Expected(const TSides& sides, int side)
{
    const TOrganization organization = sides.Organization();
    const TGridLayout layout = LayoutOf(organization);
    std::vector<TShown> shown;
    const TRecord& own = sides.Records[side];
    const TRecord& left = sides.Records[0];
    const TRecord& right = sides.Records[1];
    for (int address = 0; address < (layout.ColCount - 1) * sides.Rows(); ++address) {
        const QString text = ExpectedText(own, organization, address);
        shown.push_back({text, ExpectedMark(left, right, organization, address), ShowsValue(text)});
    }
    return shown;
}

// Both grids show what the record says, in every role; the edit text is the display text,
// and the marks are the mark colour and nothing else.
void CheckShown(const TSides& sides, const QString& when)
{
    for (int side : {0, 1}) {
        const TDumpTableModel& model = *sides.Models[side];
        const TGridLayout layout = LayoutOf(sides.Organization());
        QCOMPARE(model.columnCount(), layout.ColCount - 1);
        QCOMPARE(model.rowCount(), sides.Rows());
        // Every change of the rows was told.
        QCOMPARE(sides.Told[side], model.rowCount());
        // The row headers write every address with the digits the last one needs.
        const QString last = model.headerData(model.rowCount() - 1, Qt::Vertical, Qt::DisplayRole).toString();
        QCOMPARE(last, " " + Digits(unsigned(model.rowCount() - 1) * (sides.Organization() == org8 ? 16 : 8),
                                    qMax(3, int(QString::number(model.rowCount() * 16 - 1, 16).size()))));
        const std::vector<TShown> got = ShownBy(model);
        const std::vector<TShown> want = Expected(sides, side);
        QCOMPARE(got.size(), want.size());
        for (size_t address = 0; address < got.size(); ++address) {
            if (got[address] == want[address])
                continue;
            QFAIL(qPrintable(QStringLiteral("%1: side %2 cell %3 shows \"%4\"%5%6, expected \"%7\"%8%9")
                                 .arg(when).arg(side + 1).arg(address, 3, 16, QLatin1Char('0'))
                                 .arg(got[address].Text, got[address].Marked ? " marked" : "",
                                      got[address].Editable ? " editable" : "", want[address].Text,
                                      want[address].Marked ? " marked" : "", want[address].Editable ? " editable" : "")));
        }
        for (int address : {0, 17, int(got.size()) - 1}) {
            const QModelIndex index = model.IndexOf(address);
            QCOMPARE(model.data(index, Qt::EditRole), model.data(index, Qt::DisplayRole));
            const QVariant colour = model.data(index, Qt::ForegroundRole);
            if (colour.isValid())
                QCOMPARE(colour.value<QColor>(), MarkRed);
        }
    }
}

// Every cell whose text, mark or editability changed lies in a range that its model
// reported with dataChanged. Cells of rows added are new to the view; rows gone are gone.
void CheckRepainted(const std::vector<TShown>& before, const std::vector<TShown>& after, const QSignalSpy& spy,
                    const TDumpTableModel& model, const QString& when)
{
    for (size_t address = 0; address < std::min(after.size(), before.size()); ++address) {
        if (before[address] == after[address])
            continue;
        const QModelIndex index = model.IndexOf(int(address));
        bool told = false;
        for (const QList<QVariant>& signal : spy) {
            const QModelIndex first = signal.at(0).value<QModelIndex>();
            const QModelIndex last = signal.at(1).value<QModelIndex>();
            const QList<int> roles = signal.at(2).value<QList<int>>();
            if (index.row() >= first.row() && index.row() <= last.row() && index.column() >= first.column() &&
                index.column() <= last.column() &&
                (roles.isEmpty() || (roles.contains(Qt::DisplayRole) && roles.contains(Qt::ForegroundRole))))
                told = true;
        }
        if (!told)
            QFAIL(qPrintable(QStringLiteral("%1: cell %2 went from \"%3\"%4 to \"%5\"%6 unrepainted")
                                 .arg(when).arg(address, 3, 16, QLatin1Char('0'))
                                 .arg(before[address].Text, before[address].Marked ? " marked" : "",
                                      after[address].Text, after[address].Marked ? " marked" : "")));
    }
}

}  // namespace

class GridModelTest : public QObject {
    Q_OBJECT

private slots:
    // A seeded run of everything a side's document goes through, both grids checked after
    // every action.
    void throughTheDocumentsLife_data()
    {
        // The seed fixes the whole run, so a failure under a row can be repeated by running that
        // row again.
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 1") << quint32(1);
        QTest::newRow("seed 2") << quint32(2);
        QTest::newRow("seed 3") << quint32(3);
    }

    void throughTheDocumentsLife()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        TSides sides;
        CheckShown(sides, "at the start");
        if (QTest::currentTestFailed())
            return;
        const int sizes[] = {0, 1, 15, 16, 129, 256, 2047, 2048, 4097, 8192};
        std::vector<TShown> before[2] = {ShownBy(*sides.Models[0]), ShownBy(*sides.Models[1])};
        for (int action = 0; action < 160; ++action) {
            const int side = random.bounded(2);
            TSideRecord& record = sides.Records[side];
            TDumpSlot& doc = sides.Docs[side];
            const TOrganization organization = sides.Organization();
            QSignalSpy spies[2] = {QSignalSpy(sides.Models[0].get(), &QAbstractItemModel::dataChanged),
                                   QSignalSpy(sides.Models[1].get(), &QAbstractItemModel::dataChanged)};
            QString what;
            switch (random.bounded(9)) {
            case 0: {
                // A dump like the other side's, with a few bytes of its own.
                const int size = sizes[random.bounded(int(std::size(sizes)))];
                TBytes bytes = Sample(size);
                for (int k = random.bounded(4); k > 0 && size > 0; --k)
                    bytes[size_t(random.bounded(size))] = uint8_t(random.bounded(256));
                what = QStringLiteral("open %1 bytes").arg(size);
                sides.Load(side, bytes);
                break;
            }
            case 1:
            case 2: {
                // Typing: mostly a cell that holds data; a complete entry, or not.
                const int cells = record.Cells(organization);
                // Now and then a row past the grid, which no index reaches.
                const int limit = (sides.Rows() + 1) * (LayoutOf(organization).ColCount - 1);
                const int address = cells > 0 && random.bounded(4) != 0 ? random.bounded(cells)
                                                                         : random.bounded(limit);
                // A cell holds one byte, or a word's two; under 16-bit the odd last byte
                // fills its cell alone and takes two digits. Now and then the other
                // width is tried, which the cell refuses.
                const int first = organization == org8 ? address : 2 * address;
                const int width = organization == org8 || first + 1 == int(record.Bytes.size()) ? 1 : 2;
                const int digits = 2 * (random.bounded(8) == 0 ? 3 - width : width);
                const unsigned value = random.bounded(digits == 2 ? 0x100u : 0x10000u);
                const bool complete = random.bounded(5) != 0;
                const QString text = complete ? Digits(value, digits) : Digits(value, digits).left(digits - 1);
                const bool accepted = sides.Models[side]->setData(sides.Models[side]->IndexOf(address), text, Qt::EditRole);
                const bool takes = complete && digits == 2 * width && record.Loaded && !record.Blanked && address < cells;
                what = QStringLiteral("type \"%1\" at %2").arg(text).arg(address);
                QVERIFY2(accepted == takes, qPrintable(what));
                if (takes) {
                    TStep step{first, TBytes(record.Bytes.begin() + first, record.Bytes.begin() + first + width), {}};
                    step.After = width == 1 ? TBytes{uint8_t(value)} : TBytes{uint8_t(value >> 8), uint8_t(value)};
                    sides.Record(side, step);
                }
                break;
            }
            case 3: {
                // Take, paste, swap or a checksum fix: a range of the data replaced.
                const int size = int(record.Bytes.size());
                if (!record.Loaded || size == 0)
                    continue;
                const int first = random.bounded(size);
                const int count = 1 + random.bounded(std::min(size - first, 40));
                TStep step{first, TBytes(record.Bytes.begin() + first, record.Bytes.begin() + first + count), {}};
                step.After = step.Before;
                for (int k = random.bounded(count + 1); k > 0; --k)
                    step.After[size_t(random.bounded(count))] = uint8_t(random.bounded(256));
                what = QStringLiteral("replace %1 bytes at %2").arg(count).arg(first);
                doc.Apply({step.First, step.Before, step.After});
                sides.Record(side, step);
                break;
            }
            case 4:
                what = "undo";
                sides.Undo(side);
                break;
            case 5:
                what = "redo";
                sides.Redo(side);
                break;
            case 6:
                what = "blank";
                doc.Blank();
                record.Blanked = true;
                break;
            case 7:
                what = "show";
                doc.Show();
                record.Blanked = false;
                break;
            case 8:
                what = "change the organization";
                sides.SetOrganization(organization == org8 ? org16 : org8);
                break;
            }
            what = QStringLiteral("action %1, side %2: %3").arg(action).arg(side + 1).arg(what);
            CheckShown(sides, what);
            if (QTest::currentTestFailed())
                return;
            for (int s : {0, 1}) {
                std::vector<TShown> after = ShownBy(*sides.Models[s]);
                // A change of organization resets the model: every cell is new.
                if (sides.Organization() == organization)
                    CheckRepainted(before[s], after, spies[s], *sides.Models[s], what);
                if (QTest::currentTestFailed())
                    return;
                before[s] = std::move(after);
            }
        }
    }

    // Both grids have as many rows as the longer dump needs, blanked or not, the same on
    // both; a change is told as rows inserted or removed at the end, and the row headers'
    // texts as changed where the addresses take another count of digits.
    void rowsFollowTheLongerDump_data()
    {
        // Steps: "L256" opens 256 bytes on the left, "R" on the right; "bL" blanks the
        // left, "sL" shows it again; "o16" and "o8" change the organization.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("rows");  // after each step
        QTest::newRow("a pair of 256-byte dumps") << QStringList{"L256", "R256"} << QList<int>{16, 16};
        QTest::newRow("the other side grows them") << QStringList{"L256", "R4096", "L100"} << QList<int>{16, 256, 256};
        QTest::newRow("a reload shrinks them") << QStringList{"L4096", "L2048", "L17", "L16"}
                                               << QList<int>{256, 128, 2, 1};
        QTest::newRow("past three digits and back") << QStringList{"R4096", "R4112", "L65552", "L1", "R1"}
                                                    << QList<int>{256, 257, 4097, 257, 1};
        QTest::newRow("an empty file has a row") << QStringList{"L0", "R0", "R33"} << QList<int>{1, 1, 3};
        QTest::newRow("a blanked side keeps its rows") << QStringList{"L4096", "R256", "bL", "sL", "bL", "bR"}
                                                       << QList<int>{256, 256, 256, 256, 256, 256};
        QTest::newRow("a blanked side loaded again") << QStringList{"L4096", "bL", "L64"} << QList<int>{256, 256, 4};
        QTest::newRow("the views change no rows") << QStringList{"L300", "o16", "R1000", "o8"}
                                                  << QList<int>{19, 19, 63, 63};
        QTest::newRow("odd sizes in words") << QStringList{"o16", "L33", "R47", "L49"} << QList<int>{128, 3, 3, 4};
    }

    void rowsFollowTheLongerDump()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, rows);
        TSides sides;
        for (int k = 0; k < steps.size(); ++k) {
            const QString step = steps[k];
            const int before = sides.Models[0]->rowCount();
            QSignalSpy inserted[2] = {QSignalSpy(sides.Models[0].get(), &QAbstractItemModel::rowsInserted),
                                      QSignalSpy(sides.Models[1].get(), &QAbstractItemModel::rowsInserted)};
            QSignalSpy removed[2] = {QSignalSpy(sides.Models[0].get(), &QAbstractItemModel::rowsRemoved),
                                     QSignalSpy(sides.Models[1].get(), &QAbstractItemModel::rowsRemoved)};
            QSignalSpy headers[2] = {QSignalSpy(sides.Models[0].get(), &QAbstractItemModel::headerDataChanged),
                                     QSignalSpy(sides.Models[1].get(), &QAbstractItemModel::headerDataChanged)};
            const int side = step.contains('L') ? 0 : 1;
            if (step.startsWith('L') || step.startsWith('R')) {
                sides.Load(side, Sample(step.mid(1).toInt(), k));
            } else if (step.startsWith('b')) {
                sides.Docs[side].Blank();
                sides.Records[side].Blanked = true;
            } else if (step.startsWith('s')) {
                sides.Docs[side].Show();
                sides.Records[side].Blanked = false;
            } else {
                sides.SetOrganization(step == "o16" ? org16 : org8);
            }
            const QString when = QStringLiteral("step %1 (%2)").arg(k).arg(step);
            CheckShown(sides, when);
            if (QTest::currentTestFailed())
                return;
            const int after = rows[k];
            QVERIFY2(sides.Models[0]->rowCount() == after, qPrintable(when));
            if (step.startsWith('o'))
                continue;  // a reset, which tells the rows anew
            for (int s : {0, 1}) {
                QCOMPARE(inserted[s].count(), after > before ? 1 : 0);
                QCOMPARE(removed[s].count(), after < before ? 1 : 0);
                const QSignalSpy& told = after > before ? inserted[s] : removed[s];
                if (after != before) {
                    QVERIFY(!told.at(0).at(0).value<QModelIndex>().isValid());
                    QCOMPARE(told.at(0).at(1).toInt(), qMin(before, after));
                    QCOMPARE(told.at(0).at(2).toInt(), qMax(before, after) - 1);
                }
                const bool newDigits = AddressDigits(after) != AddressDigits(before);
                QCOMPARE(headers[s].count(), newDigits ? 1 : 0);
                if (newDigits) {
                    QCOMPARE(headers[s].at(0).at(0).value<Qt::Orientation>(), Qt::Vertical);
                    QCOMPARE(headers[s].at(0).at(1).toInt(), 0);
                    // The rows kept: those inserted are new to a view.
                    QCOMPARE(headers[s].at(0).at(2).toInt(), qMin(before, after) - 1);
                }
            }
        }
    }

    // 16 MiB: a million rows on both grids, the last cells of either view at the last row,
    // with six-digit row headers, and back to a small dump.
    void rowsOfSixteenMebibytes()
    {
        TSides sides(false);
        const int size = 16 * 1024 * 1024;
        TBytes big(size_t(size), 0xA5);
        big[size_t(size - 3)] = 0x12;
        big[size_t(size - 2)] = 0x34;
        big.back() = 0x56;
        sides.Load(1, Sample(256));
        sides.Load(0, big);
        for (int side : {0, 1}) {
            TDumpTableModel& model = *sides.Models[side];
            QCOMPARE(model.rowCount(), 1024 * 1024);
            QCOMPARE(sides.Told[side], model.rowCount());
            QCOMPARE(model.AddressDigits(), 6);
            QCOMPARE(model.headerData(model.rowCount() - 1, Qt::Vertical, Qt::DisplayRole).toString(),
                     QString(" FFFFF0"));
            QCOMPARE(model.headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), QString(" 000010"));
            const QModelIndex last = model.IndexOf(size - 1);
            QCOMPARE(last, model.index(model.rowCount() - 1, 15));
            QCOMPARE(model.AddressOf(last), size - 1);
        }
        TDumpTableModel& left = *sides.Models[0];
        TDumpTableModel& right = *sides.Models[1];
        QCOMPARE(left.data(left.IndexOf(size - 1), Qt::DisplayRole).toString(), QString("56"));
        // Past the right side's 256 bytes it shows blanks, marked on both sides.
        QCOMPARE(right.data(right.IndexOf(size - 1), Qt::DisplayRole).toString(), QString(" "));
        QVERIFY(right.data(right.IndexOf(size - 1), Qt::ForegroundRole).isValid());
        QVERIFY(right.data(right.IndexOf(3), Qt::ForegroundRole).isValid());  // 15 against A5
        QVERIFY(!left.data(left.IndexOf(size - 1), Qt::ForegroundRole).isNull());
        // An edit at the end repaints the last row.
        QSignalSpy changed(&right, &QAbstractItemModel::dataChanged);
        QVERIFY(left.setData(left.IndexOf(size - 2), "77", Qt::EditRole));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1024 * 1024 - 1);
        sides.SetOrganization(org16);
        QCOMPARE(left.rowCount(), 1024 * 1024);
        QCOMPARE(left.data(left.IndexOf(size / 2 - 1), Qt::DisplayRole).toString(), QString(" 7756"));
        QCOMPARE(left.data(left.IndexOf(size / 2 - 2), Qt::DisplayRole).toString(), QString(" A512"));
        QCOMPARE(left.headerData(left.rowCount() - 1, Qt::Vertical, Qt::DisplayRole).toString(), QString(" 7FFFF8"));
        QCOMPARE(left.IndexOf(size / 2 - 1), left.index(left.rowCount() - 1, 7));
        // A small dump in its place: the rows go, down to the right side's.
        sides.Load(0, Sample(64));
        for (int side : {0, 1}) {
            QCOMPARE(sides.Models[side]->rowCount(), 16);
            QCOMPARE(sides.Told[side], 16);
            QCOMPARE(sides.Models[side]->headerData(15, Qt::Vertical, Qt::DisplayRole).toString(), QString(" 078"));
        }
    }

    // Where two dumps differ, both grids mark the same cells.
    void marksOfTwoDumps_data()
    {
        QTest::addColumn<int>("leftSize");
        QTest::addColumn<int>("rightSize");
        // The declarations at the top let std::vector<int> and TOrganization be stored in a
        // QVariant, which addColumn and QFETCH depend on.
        QTest::addColumn<std::vector<int>>("flipped");  // bytes of the right side inverted
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<std::vector<int>>("addresses");
        QTest::newRow("identical") << 2048 << 2048 << std::vector<int>{} << org8 << std::vector<int>{};
        QTest::newRow("first, odd, last byte") << 2048 << 2048 << std::vector<int>{0, 0x23, 0x7FF} << org8
                                               << std::vector<int>{0, 0x23, 0x7FF};
        // Byte b belongs to word b / 2: 0x22 and 0x23 both fall in word 0x11, and 0x7FF in 0x3FF,
        // so four changed bytes mark three cells.
        QTest::newRow("both bytes of a word count once as a word")
            << 2048 << 2048 << std::vector<int>{0, 0x22, 0x23, 0x7FF} << org16 << std::vector<int>{0, 0x11, 0x3FF};
        QTest::newRow("bytes of a word each count as bytes")
            << 2048 << 2048 << std::vector<int>{0x22, 0x23} << org8 << std::vector<int>{0x22, 0x23};
        // Byte 3 differs, and bytes 20 to 23 have no partner on the left. Both grids mark them,
        // the left one on cells that show no data.
        QTest::newRow("cells only the longer side holds")
            << 20 << 24 << std::vector<int>{3} << org8 << std::vector<int>{3, 20, 21, 22, 23};
        // Under 16-bit an odd last byte shows in a cell of its own, marked like any other.
        QTest::newRow("odd last byte against nothing")
            << 21 << 20 << std::vector<int>{} << org16 << std::vector<int>{10};
        QTest::newRow("odd last bytes alike") << 21 << 21 << std::vector<int>{} << org16 << std::vector<int>{};
        // Byte 20 is alone in word cell 10, so inverting it marks that cell.
        QTest::newRow("odd last bytes that differ")
            << 21 << 21 << std::vector<int>{20} << org16 << std::vector<int>{10};
        // The left cell 10 holds one byte and the right one two, so the cells differ although the
        // byte they share is equal.
        QTest::newRow("odd last byte against a word")
            << 21 << 22 << std::vector<int>{} << org16 << std::vector<int>{10};
        // Bytes 16 to 19 exist only on the right and make up words 8 and 9.
        QTest::newRow("words past the shorter side") << 16 << 20 << std::vector<int>{} << org16
                                                     << std::vector<int>{8, 9};
        QTest::newRow("an empty dump against data") << 0 << 3 << std::vector<int>{} << org8
                                                    << std::vector<int>{0, 1, 2};
    }

    void marksOfTwoDumps()
    {
        QFETCH(int, leftSize);
        QFETCH(int, rightSize);
        QFETCH(std::vector<int>, flipped);
        QFETCH(TOrganization, organization);
        QFETCH(std::vector<int>, addresses);
        TSides sides;
        sides.Load(0, Sample(leftSize));
        sides.Load(1, Flipped(Sample(rightSize), flipped));
        sides.SetOrganization(organization);
        for (int side : {0, 1}) {
            // Collected in rising order of address, so the expected list of a row must be sorted
            // too.
            std::vector<int> marked;
            const std::vector<TShown> shown = ShownBy(*sides.Models[side]);
            for (size_t address = 0; address < shown.size(); ++address)
                if (shown[address].Marked)
                    marked.push_back(int(address));
            QCOMPARE(marked, addresses);
        }
        // The lists above cover marks alone; this adds texts, editability and the mark colour.
        CheckShown(sides, "opened");
    }

    // A blanked side (CLEAR) shows empty cells, and the other side's data are marked against
    // them; a side never opened marks nothing on either grid.
    void marksBesideABlankedOrUnopenedSide_data()
    {
        QTest::addColumn<int>("leftState");  // 0 shown, 1 blanked, 2 never opened
        QTest::addColumn<int>("rightState");
        QTest::addColumn<std::vector<int>>("addresses");
        const std::vector<int> right{0, 1, 2, 3, 4, 5};  // the right side holds 6 bytes, the left 4
        // Byte 3 differs and bytes 4 and 5 are only on the right. Blanking one side instead marks
        // all the bytes of the other: six for the right, four for the left.
        QTest::newRow("both shown") << 0 << 0 << std::vector<int>{3, 4, 5};
        QTest::newRow("left blanked") << 1 << 0 << right;
        QTest::newRow("right blanked") << 0 << 1 << std::vector<int>{0, 1, 2, 3};
        QTest::newRow("both blanked") << 1 << 1 << std::vector<int>{};
        QTest::newRow("left never opened") << 2 << 0 << std::vector<int>{};
        QTest::newRow("right never opened") << 0 << 2 << std::vector<int>{};
        QTest::newRow("neither opened") << 2 << 2 << std::vector<int>{};
        QTest::newRow("blanked beside never opened") << 1 << 2 << std::vector<int>{};
    }

    void marksBesideABlankedOrUnopenedSide()
    {
        QFETCH(int, leftState);
        QFETCH(int, rightState);
        QFETCH(std::vector<int>, addresses);
        TSides sides;
        const int states[] = {leftState, rightState};
        const TBytes bytes[] = {Flipped(Sample(4), {3}), Sample(6)};
        for (int side : {0, 1}) {
            if (states[side] == 2)
                continue;
            sides.Load(side, bytes[side]);
            if (states[side] == 1) {
                sides.Docs[side].Blank();
                sides.Records[side].Blanked = true;
            }
        }
        for (TOrganization organization : {org8, org16}) {
            // Blanked sides stay blanked across the organization for this check.
            sides.Shown.Show(organization, sides.Models[0].get(), sides.Models[1].get());
            for (int side : {0, 1})
                if (states[side] == 1)
                    sides.Docs[side].Blank();
            for (int side : {0, 1}) {
                std::vector<int> marked;
                const std::vector<TShown> shown = ShownBy(*sides.Models[side]);
                for (size_t address = 0; address < shown.size(); ++address)
                    if (shown[address].Marked)
                        marked.push_back(int(address));
                if (organization == org8)
                    QCOMPARE(marked, addresses);
                // A blanked or unopened side shows nothing and takes no entry.
                if (states[side] != 0)
                    for (const TShown& cell : shown) {
                        QCOMPARE(cell.Text, QString());
                        QVERIFY(!cell.Editable);
                    }
            }
            CheckShown(sides, organization == org8 ? "8-bit" : "16-bit");
        }
    }

    // Only a complete entry of hex digits for a cell that shows data is stored, as one undo
    // step; anything else changes nothing and is refused.
    void setData_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<int>("address");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("state");  // 0 shown, 1 blanked, 2 never opened
        QTest::addColumn<QByteArray>("after");  // the first bytes afterwards; empty: refused
        QTest::addColumn<int>("size");  // of both dumps
        const int edit = Qt::EditRole;
        QTest::newRow("a byte") << org8 << 1 << QVariant("AB") << edit << 0
                                << QByteArray("\x00\xAB\x0E\x15\x1C\x23\x2A\x31", 8) << 256;
        QTest::newRow("lower case") << org8 << 2 << QVariant("cd") << edit << 0
                                    << QByteArray("\x00\x07\xCD\x15\x1C\x23\x2A\x31", 8) << 256;
        QTest::newRow("a word, high byte first") << org16 << 1 << QVariant("1234") << edit << 0
                                                 << QByteArray("\x00\x07\x12\x34\x1C\x23\x2A\x31", 8) << 256;
        QTest::newRow("a word as the grid shows it") << org16 << 3 << QVariant(" BEEF") << edit << 0
                                                     << QByteArray("\x00\x07\x0E\x15\x1C\x23\xBE\xEF", 8) << 256;
        QTest::newRow("one digit of a byte") << org8 << 1 << QVariant("A") << edit << 0 << QByteArray() << 256;
        QTest::newRow("three digits for a byte") << org8 << 1 << QVariant("ABC") << edit << 0 << QByteArray() << 256;
        QTest::newRow("two digits for a word") << org16 << 1 << QVariant("12") << edit << 0 << QByteArray() << 256;
        QTest::newRow("five digits for a word") << org16 << 1 << QVariant("12345") << edit << 0 << QByteArray() << 256;
        QTest::newRow("not hex") << org8 << 1 << QVariant("G1") << edit << 0 << QByteArray() << 256;
        QTest::newRow("a sign") << org8 << 1 << QVariant("-1") << edit << 0 << QByteArray() << 256;
        QTest::newRow("not ASCII") << org8 << 1 << QVariant(QStringLiteral("\u0661\u0662")) << edit << 0 << QByteArray()
                                   << 256;
        QTest::newRow("empty") << org8 << 1 << QVariant("") << edit << 0 << QByteArray() << 256;
        QTest::newRow("past the data") << org8 << 252 << QVariant("AB") << edit << 0 << QByteArray() << 250;
        QTest::newRow("past the words") << org16 << 126 << QVariant("ABCD") << edit << 0 << QByteArray() << 250;
        QTest::newRow("display role") << org8 << 1 << QVariant("AB") << int(Qt::DisplayRole) << 0 << QByteArray()
                                      << 256;
        QTest::newRow("blanked side") << org8 << 1 << QVariant("AB") << edit << 1 << QByteArray() << 256;
        QTest::newRow("side never opened") << org8 << 1 << QVariant("AB") << edit << 2 << QByteArray() << 256;
        // Under 16-bit the last cell of a 7-byte dump holds its last byte alone: two digits.
        QTest::newRow("the odd last byte") << org16 << 3 << QVariant("AB") << edit << 0
                                           << QByteArray("\x00\x07\x0E\x15\x1C\x23\xAB", 7) << 7;
        QTest::newRow("the odd last byte as the grid shows it") << org16 << 3 << QVariant(" ab") << edit << 0
                                                                << QByteArray("\x00\x07\x0E\x15\x1C\x23\xAB", 7) << 7;
        QTest::newRow("four digits for the odd last byte") << org16 << 3 << QVariant("00AB") << edit << 0
                                                           << QByteArray() << 7;
        QTest::newRow("one digit for the odd last byte") << org16 << 3 << QVariant("A") << edit << 0 << QByteArray()
                                                         << 7;
        QTest::newRow("past the odd last byte") << org16 << 4 << QVariant("AB") << edit << 0 << QByteArray() << 7;
        QTest::newRow("a word before the odd last byte") << org16 << 2 << QVariant("ABCD") << edit << 0
                                                         << QByteArray("\x00\x07\x0E\x15\xAB\xCD\x2A", 7) << 7;
    }

    void setData()
    {
        QFETCH(TOrganization, organization);
        QFETCH(int, address);
        QFETCH(QVariant, value);
        QFETCH(int, role);
        QFETCH(int, state);
        QFETCH(QByteArray, after);
        QFETCH(int, size);
        TSides sides;
        // Set before anything is blanked, because a later change of organization would show the
        // blanked side again.
        sides.SetOrganization(organization);
        if (state != 2)
            sides.Load(0, Sample(size));
        if (state == 1)
            sides.Docs[0].Blank();
        // The right side gets the same bytes, so with the left one shown no cell is marked until
        // an edit makes the two differ.
        sides.Load(1, Sample(size));
        // A copy, as the document's own bytes are about to change.
        const TBytes start = sides.Docs[0].Bytes();
        // Created after the documents are opened, so the signals of opening aren't counted.
        QSignalSpy changed(sides.Models[1].get(), &QAbstractItemModel::dataChanged);
        const bool accepted = sides.Models[0]->setData(sides.Models[0]->IndexOf(address), value, role);
        // A refusal must leave no trace: same bytes, no undo step, and no repaint of the other
        // grid.
        if (after.isEmpty()) {
            QVERIFY(!accepted);
            QCOMPARE(sides.Docs[0].Bytes(), start);
            QVERIFY(!sides.Docs[0].CanUndo());
            QCOMPARE(changed.count(), 0);
            return;
        }
        QVERIFY(accepted);
        // Compares as many bytes as the row gives; that the rest is restored too is seen after the
        // undo, when the whole dump is compared.
        QCOMPARE(TBytes(sides.Docs[0].Bytes().begin(), sides.Docs[0].Bytes().begin() + after.size()),
                 TBytes(after.begin(), after.end()));
        // The other grid repaints the cell for its mark.
        QVERIFY(changed.count() >= 1);
        QVERIFY(sides.Models[1]->data(sides.Models[1]->IndexOf(address), Qt::ForegroundRole).isValid());
        // Exactly one step: one undo brings the dump back, and there is nothing before it.
        QVERIFY(sides.Docs[0].CanUndo());
        sides.Docs[0].Undo();
        QCOMPARE(sides.Docs[0].Bytes(), start);
        QVERIFY(!sides.Docs[0].CanUndo());
        // With the old bytes back the sides are equal again, so the mark must be gone.
        QVERIFY(!sides.Models[1]->data(sides.Models[1]->IndexOf(address), Qt::ForegroundRole).isValid());
    }

    // An entry of the value a cell holds already is taken, and changes nothing.
    void entryOfTheSameValue()
    {
        TSides sides;
        sides.Load(0, Sample(16));
        const QModelIndex index = sides.Models[0]->IndexOf(1);
        // Enters the cell's own edit text, so this also shows that the text a cell offers for
        // editing is one that it accepts.
        QVERIFY(sides.Models[0]->setData(index, sides.Models[0]->data(index, Qt::EditRole), Qt::EditRole));
        QVERIFY(!sides.Docs[0].CanUndo());
        QCOMPARE(sides.Docs[0].Bytes(), Sample(16));
    }

    // An edit repaints the rows that hold it on both grids, and no others.
    void anEditRepaintsItsRowsOnBothGrids_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<int>("first");  // a range of bytes replaced
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstRow");  // the model rows repainted
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("size");  // of both dumps
        QTest::newRow("a byte") << org8 << 0x23 << 1 << 2 << 2 << 2048;
        QTest::newRow("a range over rows") << org8 << 0x1E << 0x13 << 1 << 3 << 2048;
        QTest::newRow("the last byte") << org8 << 0x7FF << 1 << 127 << 127 << 2048;
        QTest::newRow("a word's low byte") << org16 << 0x23 << 1 << 2 << 2 << 2048;
        QTest::newRow("words over rows") << org16 << 0x0F << 2 << 0 << 1 << 2048;
        QTest::newRow("the last byte of 64 KiB") << org8 << 0xFFFF << 1 << 4095 << 4095 << 65536;
        QTest::newRow("the last word of 64 KiB") << org16 << 0xFFFE << 1 << 4095 << 4095 << 65536;
        QTest::newRow("a range over 4 KiB") << org16 << 0x0FF0 << 0x20 << 255 << 256 << 65536;
    }

    void anEditRepaintsItsRowsOnBothGrids()
    {
        QFETCH(TOrganization, organization);
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(int, size);
        TSides sides(size <= 2048);
        sides.Load(0, Sample(size));
        sides.Load(1, Sample(size));
        sides.SetOrganization(organization);
        QSignalSpy spies[2] = {QSignalSpy(sides.Models[0].get(), &QAbstractItemModel::dataChanged),
                               QSignalSpy(sides.Models[1].get(), &QAbstractItemModel::dataChanged)};
        TEditStep step{first, sides.Docs[0].Read(first, count), {}};
        step.After = Flipped(step.Before, {0});
        sides.Docs[0].Apply(step);
        for (QSignalSpy& spy : spies) {
            QCOMPARE(spy.count(), 1);
            const QModelIndex top = spy.at(0).at(0).value<QModelIndex>();
            const QModelIndex bottom = spy.at(0).at(1).value<QModelIndex>();
            QCOMPARE(top.row(), firstRow);
            QCOMPARE(bottom.row(), lastRow);
            QCOMPARE(top.column(), 0);
            QCOMPARE(bottom.column(), sides.Models[0]->columnCount() - 1);
        }
    }

    // Opening, blanking and showing repaint every cell of both grids; a save repaints none.
    void wholeChangesRepaintEverything()
    {
        TSides sides;
        sides.Load(1, Sample(64));
        QSignalSpy spies[2] = {QSignalSpy(sides.Models[0].get(), &QAbstractItemModel::dataChanged),
                               QSignalSpy(sides.Models[1].get(), &QAbstractItemModel::dataChanged)};
        // Each grid was told once, of the range from its first cell to its last.
        auto everything = [&]() {
            bool all = true;
            for (QSignalSpy& spy : spies) {
                all = all && spy.count() == 1;
                if (spy.count() == 1) {
                    const QModelIndex top = spy.at(0).at(0).value<QModelIndex>();
                    const QModelIndex bottom = spy.at(0).at(1).value<QModelIndex>();
                    all = all && top.row() == 0 && top.column() == 0 && bottom.row() == sides.Rows() - 1 &&
                          bottom.column() == 15;
                }
                spy.clear();
            }
            return all;
        };
        sides.Load(0, Sample(16));
        QVERIFY2(everything(), "open");
        sides.Docs[0].Blank();
        QVERIFY2(everything(), "blank");
        sides.Docs[0].Show();
        QVERIFY2(everything(), "show");
        sides.Docs[0].MarkSaved();
        QCOMPARE(spies[0].count(), 0);
        QCOMPARE(spies[1].count(), 0);
    }

    // A change of organization resets the model to the new column count and shows a
    // blanked side again.
    void changeOfOrganization()
    {
        TSides sides;
        sides.Load(0, Sample(32));
        sides.Load(1, Sample(32));
        sides.Docs[0].Blank();
        QSignalSpy reset(sides.Models[0].get(), &QAbstractItemModel::modelReset);
        sides.Shown.Show(org16, sides.Models[0].get());
        QCOMPARE(reset.count(), 1);
        QCOMPARE(sides.Models[0]->columnCount(), 8);
        QCOMPARE(sides.Models[0]->rowCount(), 2);  // 32 bytes: two rows of 8 words
        QVERIFY(sides.Docs[0].Shows());
        QCOMPARE(sides.Models[0]->data(sides.Models[0]->index(0, 1), Qt::DisplayRole).toString(), QString(" 0E15"));
        sides.Docs[0].Blank();
        sides.Shown.Show(org8, sides.Models[0].get());
        QCOMPARE(reset.count(), 2);
        QCOMPARE(sides.Models[0]->columnCount(), 16);
        QVERIFY(sides.Docs[0].Shows());
    }

    void headers_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("text");
        QTest::newRow("org8 column 0") << org8 << int(Qt::Horizontal) << 0 << "  0";
        QTest::newRow("org8 column 10") << org8 << int(Qt::Horizontal) << 10 << "  A";
        QTest::newRow("org8 column 15") << org8 << int(Qt::Horizontal) << 15 << "  F";
        QTest::newRow("org8 past the columns") << org8 << int(Qt::Horizontal) << 16 << "";
        // A word column has two digits because rows start at multiples of 8: column 0 holds
        // addresses ending in 0 or 8, column 7 those ending in 7 or F.
        QTest::newRow("org16 column 0") << org16 << int(Qt::Horizontal) << 0 << "    0/8";
        QTest::newRow("org16 column 7") << org16 << int(Qt::Horizontal) << 7 << "    7/F";
        QTest::newRow("org16 past the columns") << org16 << int(Qt::Horizontal) << 8 << "";
        QTest::newRow("org8 row 0") << org8 << int(Qt::Vertical) << 0 << " 000";
        QTest::newRow("org8 row 1") << org8 << int(Qt::Vertical) << 1 << " 010";
        // A row header is its first address in hex: 127 * 16 is 7F0 here, and 127 * 8 is 3F8 for
        // words.
        QTest::newRow("org8 row 127") << org8 << int(Qt::Vertical) << 127 << " 7F0";
        QTest::newRow("org8 past the rows") << org8 << int(Qt::Vertical) << 128 << "";
        QTest::newRow("org16 row 1") << org16 << int(Qt::Vertical) << 1 << " 008";
        QTest::newRow("org16 row 127") << org16 << int(Qt::Vertical) << 127 << " 3F8";
        // Sections outside the grid on either end must give an empty text, and then no colour
        // either.
        QTest::newRow("negative") << org8 << int(Qt::Vertical) << -1 << "";
    }

    // The headers' texts, in maroon, whatever the documents hold.
    void headers()
    {
        QFETCH(TOrganization, organization);
        QFETCH(int, orientation);
        QFETCH(int, section);
        QFETCH(QString, text);
        TSides sides;
        sides.SetOrganization(organization);
        const auto o = Qt::Orientation(orientation);
        for (int side : {0, 1}) {
            const TDumpTableModel& model = *sides.Models[side];
            QCOMPARE(model.headerData(section, o, Qt::DisplayRole).toString(), text);
            if (text.isEmpty())
                QVERIFY(!model.headerData(section, o, Qt::ForegroundRole).isValid());
            else
                QCOMPARE(model.headerData(section, o, Qt::ForegroundRole).value<QColor>(), HeaderMaroon);
        }
    }

    // Tooltips come from their providers, cells by address of the view and rows by data
    // row; none without a provider or for an empty text.
    void toolTips()
    {
        TSides sides;
        sides.Load(0, Sample(64));
        TDumpTableModel& model = *sides.Models[0];
        QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
        QVERIFY(!model.headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid());
        model.SetToolTips([](int address) { return address == 5 ? QString() : QStringLiteral("cell %1").arg(address); },
                          [](int row) { return QStringLiteral("row %1").arg(row); });
        QCOMPARE(model.data(model.index(1, 2), Qt::ToolTipRole).toString(), QString("cell 18"));
        QVERIFY(!model.data(model.index(0, 5), Qt::ToolTipRole).isValid());
        QCOMPARE(model.headerData(3, Qt::Vertical, Qt::ToolTipRole).toString(), QString("row 3"));
        QVERIFY(!model.headerData(3, Qt::Horizontal, Qt::ToolTipRole).isValid());
        sides.Shown.Show(org16, &model);
        QCOMPARE(model.data(model.index(1, 2), Qt::ToolTipRole).toString(), QString("cell 10"));
        model.SetToolTips({}, {});
        QVERIFY(!model.data(model.index(1, 2), Qt::ToolTipRole).isValid());
    }

    void addressesOfIndexes()
    {
        TSides sides;
        for (TOrganization organization : {org8, org16}) {
            sides.SetOrganization(organization);
            const TDumpTableModel& model = *sides.Models[0];
            const TGridLayout layout = LayoutOf(organization);
            const int cells = (layout.ColCount - 1) * model.rowCount();
            for (int address = 0; address < cells; ++address) {
                const QModelIndex index = model.IndexOf(address);
                const TCell cell = CellOfAddress(organization, address);
                QCOMPARE(index.row(), cell.Row - 1);
                QCOMPARE(index.column(), cell.Col - 1);
                QCOMPARE(model.AddressOf(index), address);
            }
            QVERIFY(!model.IndexOf(-1).isValid());
            QVERIFY(!model.IndexOf(cells).isValid());
            QCOMPARE(model.AddressOf(QModelIndex()), -1);
            // An index of the other grid's model is none of this one's.
            QCOMPARE(model.AddressOf(sides.Models[1]->index(0, 0)), -1);
            QCOMPARE(model.EditMask(QModelIndex()), QString());
        }
    }

    // A model gone stops listening: the documents change on, and the other grid follows.
    void aModelGoneStopsListening()
    {
        TSides sides;
        sides.Load(0, Sample(16));
        sides.Load(1, Sample(16));
        // The tester watches the model, so it has to go before the model does.
        sides.Testers[0].reset();
        sides.Models[0].reset();
        // Both documents are changed because the model that is gone was built on both; a
        // connection left over from either would call into a destroyed object.
        sides.Docs[0].Apply({0, {0x00}, {0xFF}});
        sides.Docs[1].Apply({1, {0x07}, {0xEE}});
        sides.Docs[0].Blank();
        // The left side is blank by now, so the right side's bytes are marked against empty cells,
        // which shows that its model still follows the left document.
        QVERIFY(sides.Models[1]->data(sides.Models[1]->IndexOf(0), Qt::ForegroundRole).isValid());
        QVERIFY(sides.Models[1]->data(sides.Models[1]->IndexOf(1), Qt::ForegroundRole).isValid());
    }
};

// Runs without a GUI application, so the tests must keep to models and colours and create no
// widgets.
QTEST_GUILESS_MAIN(GridModelTest)
#include "test_grid_model.moc"
