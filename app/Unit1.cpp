#include "Unit1.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "Version.h"

TAboutBox* AboutBox = nullptr;

namespace {
QLabel* Label(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(left, top, width, height);
    return label;
}
}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(tr("About a tarvane_dump"));
    setFixedSize(296, 235);
    // The box's face is a narrow bitmap font; of the faces at hand, Liberation Sans Narrow
    // comes closest to its widths, so that every text fits the place it had there.
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    font.setPixelSize(11);
    setFont(font);
    setWindowIcon(QIcon(QStringLiteral(":/icons/tarvane_dump.png")));

    Panel1 = new QFrame(this);
    Panel1->setGeometry(8, 8, 277, 185);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    Image1 = Label(Panel1, QString(), 4, 8, 121, 161);
    Image1->setPixmap(QPixmap(QStringLiteral(":/images/about.jpg")));
    ProductName = Label(Panel1, tr("The program is a Tarvane_dump"), 126, 16, 144, 13);
    Version = Label(Panel1, tr("Version %1").arg(QLatin1String(TARVANE_VERSION_SHOWN)), 129, 35, 59, 13);
    Comments = Label(Panel1, tr("The Tarvane_dump authors"), 128, 52, 126, 26);
    Comments->setWordWrap(true);
    Copyright = Label(Panel1, tr("(C) 2026 Tarvane_dump authors"), 128, 82, 138, 13);
    Label1 = Label(Panel1, tr("All rights reserved."), 128, 101, 78, 13);
    // Nothing true to say for these: they stay empty.
    Telephon = Label(Panel1, QString(), 128, 121, 105, 13);
    Mail = Label(Panel1, QString(), 128, 139, 105, 13);
    Icq = Label(Panel1, QString(), 129, 157, 80, 13);

    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setGeometry(103, 204, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
