// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// An empty Qt window with the same kinds of widgets as Valdremo's and none of its logic: what
// any Qt program of this shape pays to start and to repaint.
class BaselineWindow : public QWidget
{
public:
    BaselineWindow()
    {
        resize(600, 400);
        auto *column = new QVBoxLayout(this);
        column->addWidget(new QLabel(QStringLiteral("Label")));
        column->addWidget(new QPushButton(QStringLiteral("Button")));
        auto *separator = new QFrame;
        separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        column->addWidget(separator);
        auto *group = new QGroupBox(QStringLiteral("Group"));
        auto *rows = new QVBoxLayout(group);
        for (int row = 0; row < 3; ++row) {
            rows->addWidget(new QLabel(QStringLiteral("Caption")));
            auto *field = new QLineEdit;
            field->setReadOnly(true);
            rows->addWidget(field);
            fields.append(field);
        }
        column->addWidget(group);
        auto *buttons = new QHBoxLayout;
        for (int button = 0; button < 3; ++button)
            buttons->addWidget(new QPushButton(QStringLiteral("Button")));
        column->addLayout(buttons);
        status = new QLabel(QStringLiteral("Status"));
        status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        column->addWidget(status);
    }

    QList<QLineEdit *> fields;
    QLabel *status = nullptr;
};
