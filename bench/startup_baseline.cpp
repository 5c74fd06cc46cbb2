// An empty Qt window with the same kinds of widgets as Valdremo's and none of its logic, which
// exits at its first painted frame: what any Qt program of this shape pays to start.
#include "first_frame.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(600, 400);
    auto *column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QStringLiteral("Label")));
    column->addWidget(new QPushButton(QStringLiteral("Button")));
    auto *separator = new QFrame;
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    column->addWidget(separator);
    auto *group = new QGroupBox(QStringLiteral("Group"));
    auto *fields = new QVBoxLayout(group);
    for (int row = 0; row < 3; ++row) {
        fields->addWidget(new QLabel(QStringLiteral("Caption")));
        auto *field = new QLineEdit;
        field->setReadOnly(true);
        fields->addWidget(field);
    }
    column->addWidget(group);
    auto *buttons = new QHBoxLayout;
    for (int button = 0; button < 3; ++button)
        buttons->addWidget(new QPushButton(QStringLiteral("Button")));
    column->addLayout(buttons);
    auto *status = new QLabel(QStringLiteral("Status"));
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    column->addWidget(status);
    const QuitAfterFirstFrame quit_after_first_frame(window);
    window.show();
    return QApplication::exec();
}
