#pragma once
// The About box: the program's name, version, picture and notices.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* Image1;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Comments;
    QLabel* Copyright;
    QLabel* Label1;
    QLabel* Telephon;
    QLabel* Mail;
    QLabel* Icq;
    QPushButton* OKButton;
};

extern TAboutBox* AboutBox;
