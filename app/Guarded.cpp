/*
 * Queues an error box on the event loop, so that the code that failed has returned before it
 * opens.
 */
#include "Guarded.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

void ShowException(const QString& message)
{
    static bool showing = false;
    QTimer::singleShot(0, qApp, [message] {
        // The box runs an event loop of its own, in which another message's timer can fire.
        if (showing)
            return;
        showing = true;
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(),
                              message.isEmpty() ? QCoreApplication::translate("TForm1", "An unexpected error occurred.")
                                                  : message);
        showing = false;
    });
}
