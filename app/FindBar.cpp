#include "FindBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QShortcut>
#include <QToolButton>

#include "Comparison.h"
#include "Guarded.h"
#include "HexText.h"
#include "SideView.h"
#include "ViewState.h"

namespace {

const QColor FaultColour(128, 0, 0);

// Upper-case digits without prefix or leading zeros: 26 gives 1A.
QString HexOf(uint32_t value)
{
    return QString::number(value, 16).toUpper();
}

}  // namespace

TFindBar::TFindBar(const TComparison& sides, const TViewState& state, TSideView& view)
    : sides_(sides), state_(state), view_(view)
{
    hide();
    setObjectName(QStringLiteral("findBar"));
    view_.FillBar(this);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut),
            &QShortcut::activated, this, Guarded(this, &TFindBar::Close));
    // The window's keys, wherever in it the keyboard focus is.
    const struct {
        QKeySequence keys;
        std::function<void()> action;
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_G), [this] { OpenGoTo(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_F), [this] { OpenFind(); }},
        {QKeySequence(Qt::Key_F3), [this] { Find(true); }},
        {QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { Find(false); }},
    };
    for (const auto& key : keys)
        connect(new QShortcut(key.keys, view_.MessageParent()), &QShortcut::activated, this, Guarded(key.action));
    // Where the user works is heard from every event, whichever part of a grid it reaches.
    qApp->installEventFilter(this);
}

void TFindBar::Build()
{
    if (GoToEdit)
        return;
    auto* goToLabel = new QLabel(tr("Go to:"), this);
    GoToEdit = new QLineEdit(this);
    GoToEdit->setToolTip(tr("A byte address in hex: 1A2B, 0x1A2B or 1A2Bh. "
                            "In the 16-bit view the word holding that byte is chosen."));
    // Room for the longest address written out, 0x and eight digits.
    GoToEdit->setFixedWidth(GoToEdit->fontMetrics().horizontalAdvance(QStringLiteral("0x00000000")) + 12);
    goToLabel->setBuddy(GoToEdit);

    auto* findLabel = new QLabel(tr("Find:"), this);
    FindEdit = new QLineEdit(this);
    FindEdit->setToolTip(tr("Hex bytes, as 1F 2E, 1F2E, 0x1F or 1Fh; with Text ticked, ASCII text as typed, "
                            "upper and lower case told apart.\n"
                            "Return or F3 finds the next match, Shift+F3 the one before."));
    // Six bytes and their blanks in view; a longer pattern scrolls in the field.
    FindEdit->setMinimumWidth(FindEdit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 18);
    findLabel->setBuddy(FindEdit);
    TextBox = new QCheckBox(tr("Text"), this);
    TextBox->setToolTip(tr("Find ASCII text rather than hex bytes"));
    SideBox = new QComboBox(this);
    SideBox->addItem(tr("Side 1"));
    SideBox->addItem(tr("Side 2"));
    SideBox->addItem(tr("Both"));
    SideBox->setCurrentIndex(SearchBoth);
    SideBox->setToolTip(tr("The side searched; on both, the nearest match on either"));

    // The message takes the room left, and as many lines as it needs there: the bar grows
    // for a long one rather than cut it.
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("findMessage"));
    MessageLabel->setTextFormat(Qt::PlainText);
    MessageLabel->setWordWrap(true);
    MessageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    MessageLabel->setMinimumWidth(1);
    CloseButton = new QToolButton(this);
    CloseButton->setText(QStringLiteral("\u00D7"));
    CloseButton->setAutoRaise(true);
    CloseButton->setToolTip(tr("Close (Escape)"));
    CloseButton->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 1);
    layout->setSpacing(4);
    layout->addWidget(goToLabel);
    layout->addWidget(GoToEdit);
    layout->addSpacing(8);
    layout->addWidget(findLabel);
    layout->addWidget(FindEdit, 1);
    layout->addWidget(TextBox);
    layout->addWidget(SideBox);
    layout->addSpacing(4);
    layout->addWidget(MessageLabel, 2);
    layout->addWidget(CloseButton);

    connect(GoToEdit, &QLineEdit::returnPressed, this, Guarded(this, &TFindBar::GoTo));
    connect(FindEdit, &QLineEdit::returnPressed, this, Guarded([this] { Find(true); }));
    // What the bar said was about the text as it stood.
    for (QLineEdit* field : {GoToEdit, FindEdit})
        connect(field, &QLineEdit::textEdited, this, Guarded([this] { Say(QString(), false); }));
    connect(TextBox, &QCheckBox::toggled, this, Guarded([this] { Say(QString(), false); }));
    connect(CloseButton, &QToolButton::clicked, this, Guarded(this, &TFindBar::Close));
}

TFindBar::~TFindBar()
{
    // Tearing the fields and the window down sends events, which would reach this object
    // after its own part is gone.
    qApp->removeEventFilter(this);
}

void TFindBar::OpenGoTo()
{
    Build();
    Open(GoToEdit);
}

void TFindBar::OpenFind()
{
    Build();
    Open(FindEdit);
}

void TFindBar::Open(QLineEdit* field)
{
    // Opened from a grid, the bar gives the keys back to it, however they came there.
    const int side = view_.SideOf(QApplication::focusWidget());
    if (side >= 0)
        lastSide_ = side;
    Reveal();
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}

void TFindBar::Reveal()
{
    if (!isHidden())
        return;
    show();
    view_.PartsChanged();
    // The grids gave the bar their top rows: the cell the keys go to stays in view.
    view_.ShowCurrentCell(lastSide_);
}

void TFindBar::Close()
{
    // Handed over first: a hidden bar would pass the focus on to whatever comes next.
    view_.FocusSide(lastSide_);
    hide();
    view_.PartsChanged();
}

void TFindBar::Say(const QString& text, bool fault)
{
    message_ = text;
    QPalette palette = MessageLabel->palette();
    palette.setColor(QPalette::WindowText, fault ? FaultColour : QApplication::palette(this).color(QPalette::WindowText));
    MessageLabel->setPalette(palette);
    MessageLabel->setText(text);
    FitHeight();
}

QSize TFindBar::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (!GoToEdit)
        return hint;
    // The message's lines at the width the bar gives it, which its text never changes.
    int height = qMax(GoToEdit->sizeHint().height(), SideBox->sizeHint().height());
    if (!MessageLabel->text().isEmpty())
        height = qMax(height, MessageLabel->heightForWidth(MessageLabel->width()));
    const QMargins margins = layout()->contentsMargins();
    hint.setHeight(height + margins.top() + margins.bottom());
    return hint;
}

void TFindBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitHeight();
}

void TFindBar::FitHeight()
{
    // The window places the bar at the height it hints; a message's lines at this width
    // may ask for another.
    if (!isHidden() && sizeHint().height() != height()) {
        view_.PartsChanged();
        view_.ShowCurrentCell(lastSide_);
    }
}

bool TFindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWidgetType() && WorksIn(event)) {
        const int side = view_.SideOf(static_cast<QWidget*>(watched));
        if (side >= 0)
            lastSide_ = side;
    }
    return QWidget::eventFilter(watched, event);
}

bool TFindBar::WorksIn(const QEvent* event)
{
    // Tab passes through a grid on its way to the next control, and a window's or a menu's
    // return gives the keys back to where they were: neither is work in the grid.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress: {
        // A modifier alone is the start of Shift+Tab or of a window's key, such as Ctrl+G.
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Shift && key != Qt::Key_Control &&
               key != Qt::Key_Alt && key != Qt::Key_Meta && key != Qt::Key_AltGr;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
        return reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
    }
    default:
        return false;
    }
}

void TFindBar::GoTo()
{
    const QString text = GoToEdit->text().trimmed();
    const std::optional<uint32_t> address = ParseAddress(text.toStdString());
    if (!address) {
        Say(text.isEmpty() ? tr("Type an address in hex: 1A2B, 0x1A2B or 1A2Bh.")
                           : tr("\"%1\" is not a hex address: write it as 1A2B, 0x1A2B or 1A2Bh.").arg(text),
            true);
        return;
    }
    int bytes = 0;
    for (int side = 0; side < 2; ++side)
        if (sides_.Side(side).Loaded())
            bytes = qMax(bytes, sides_.Side(side).Count());
    // An address of the side the keys came from, as its row headers show it: a load file's
    // from its lowest on. The rows of both sides hold the bytes at the same offsets.
    const int side = sides_.Side(lastSide_).Loaded() ? lastSide_ : 1 - lastSide_;
    const uint64_t start = sides_.Side(side).Loaded() ? view_.StartAddressOf(side) : 0;
    if (bytes > 0 && *address < start) {
        Say(tr("Address %1 is before the data: the first address is %2.").arg(HexOf(*address), HexOf(uint32_t(start))), true);
        return;
    }
    if (bytes == 0 || *address - start >= uint64_t(bytes)) {
        Say(bytes == 0 ? tr("No dump is open: there is no address %1 to go to.").arg(HexOf(*address))
                       : tr("Address %1 is past the data: the last address is %2.")
                             .arg(HexOf(*address), HexOf(static_cast<uint32_t>(start + bytes - 1))),
            true);
        return;
    }
    const int offset = static_cast<int>(*address - start);
    const int cell = state_.Organization() == org8 ? offset : offset / 2;
    Say(QString(), false);
    lastMatch_ = TSearchMatch();
    view_.ShowCells(cell, cell, lastSide_);
}

// An empty result means that the fault has already been said, so the caller adds no message of its
// own.
std::vector<uint8_t> TFindBar::Pattern()
{
    // Not trimmed, unlike the address: in text mode blanks at the ends are part of what is
    // searched for.
    const QString text = FindEdit->text();
    std::vector<uint8_t> pattern;
    if (TextBox->isChecked()) {
        if (text.isEmpty())
            Say(tr("Type the text to find."), true);
        for (const QChar c : text) {
            // Only printable ASCII passes, one byte for each character: "Ab" gives 41 62.
            if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
                Say(tr("Text is found as ASCII, and \"%1\" is no ASCII character.").arg(c), true);
                return {};
            }
            pattern.push_back(static_cast<uint8_t>(c.unicode()));
        }
        return pattern;
    }
    const std::string hex = text.toStdString();
    const THexParse parse = ParseHexText(hex, 2);
    // The piece is cut from the UTF-8 string that was parsed, not from the QString, where the same
    // offset could fall elsewhere after a non-ASCII character. substr throws if Offset lies beyond
    // the end.
    const QString piece = QString::fromStdString(hex.substr(parse.Offset, parse.Length));
    switch (parse.Error) {
    case THexError::None:
        for (uint32_t value : parse.Values)
            pattern.push_back(static_cast<uint8_t>(value));
        return pattern;
    case THexError::BadCharacter:
        Say(tr("\"%1\" at column %2 is no hex digit: write bytes as 1F 2E, 1F2E, 0x1F or 1Fh, "
               "or tick Text to find text.")
                .arg(piece)
                .arg(parse.Column),
            true);
        return {};
    case THexError::NoDigits:
        Say(tr("Byte %1, \"%2\", has no hex digits.").arg(parse.Value).arg(piece), true);
        return {};
    case THexError::TooWide:
        Say(tr("Byte %1, \"%2\", is too wide: a byte takes 2 hex digits.").arg(parse.Value).arg(piece), true);
        return {};
    case THexError::TooShort:
        Say(tr("Byte %1, \"%2\", is too short: a byte takes 2 hex digits.").arg(parse.Value).arg(piece), true);
        return {};
    case THexError::UnevenRun:
        Say(tr("\"%1\" has an odd number of hex digits: a byte takes 2.").arg(piece), true);
        return {};
    default:
        Say(tr("Type the bytes to find in hex, as 1F 2E or 1F2E."), true);
        return {};
    }
}

void TFindBar::Find(bool forward)
{
    // The keys stay in the bar while it has them, so that Return goes on; from anywhere
    // else in the window they go to the grid of the match, ready for typing.
    Build();
    const bool inBar = isAncestorOf(QApplication::focusWidget());
    const std::vector<uint8_t> pattern = Pattern();
    if (pattern.empty()) {
        // Nothing searched for yet: F3 asks for it, as Ctrl+F does.
        if (FindEdit->text().isEmpty())
            Open(FindEdit);
        else
            Reveal();
        return;
    }
    const TOrganization organization = state_.Organization();
    const int width = CellBytes(organization);
    const int current = state_.CurrentAddress();
    const TSearchPlace from = lastMatch_.Found() && lastMatch_.Byte / width == current
                                  ? TSearchPlace{lastMatch_.Byte, lastMatch_.Side}
                                  : PlaceOfCell(current * width, current * width + width - 1, forward);
    const int sides = SideBox->currentIndex();
    const TSearchMatch match = FindMatch(sides_.Left(), sides_.Right(), sides != SearchSide2, sides != SearchSide1,
                                         pattern, from, forward);
    if (!match.Found()) {
        Reveal();
        Say(tr("Not found."), true);
        return;
    }
    lastMatch_ = match;
    lastSide_ = match.Side;
    const int last = match.Byte + static_cast<int>(pattern.size()) - 1;
    view_.ShowCells(match.Byte / width, last / width, inBar ? -1 : match.Side);
    QString said = organization == org8
                       ? tr("Found at %1 on side %2.").arg(HexOf(match.Byte)).arg(match.Side + 1)
                       : tr("Found at byte %1, word %2, on side %3.")
                             .arg(HexOf(match.Byte), HexOf(match.Byte / 2))
                             .arg(match.Side + 1);
    if (match.Wrapped)
        said += QLatin1Char(' ') + (forward ? tr("The search went on from the start.") : tr("The search went on from the end."));
    Say(said, false);
}

void TFindBar::AddToMenu(QMenu& menu)
{
    menu.addSeparator();
    // The text after the tab only shows the key in the menu; the shortcuts made in the constructor
    // act on it. A real shortcut on the action as well would make the key ambiguous.
    connect(menu.addAction(tr("Go to address...") + QStringLiteral("\tCtrl+G")), &QAction::triggered, this,
            Guarded(this, &TFindBar::OpenGoTo));
    connect(menu.addAction(tr("Find...") + QStringLiteral("\tCtrl+F")), &QAction::triggered, this,
            Guarded(this, &TFindBar::OpenFind));
}
