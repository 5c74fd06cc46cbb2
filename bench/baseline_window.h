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
        using namespace Qt::Literals::StringLiterals;
        resize(600, 400);
        auto *column = new QVBoxLayout(this);
        column->addWidget(new QLabel(u"Label"_s));
        column->addWidget(new QPushButton(u"Button"_s));
        auto *separator = new QFrame;
        separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        column->addWidget(separator);
        auto *group = new QGroupBox(u"Group"_s);
        auto *rows = new QVBoxLayout(group);
        for (int row = 0; row < 3; ++row) {
            rows->addWidget(new QLabel(u"Caption"_s));
            auto *field = new QLineEdit;
            field->setReadOnly(true);
            rows->addWidget(field);
            fields.append(field);
        }
        column->addWidget(group);
        auto *buttons = new QHBoxLayout;
        for (int button = 0; button < 3; ++button)
            buttons->addWidget(new QPushButton(u"Button"_s));
        column->addLayout(buttons);
        status = new QLabel(u"Status"_s);
        status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        column->addWidget(status);
    }

    QList<QLineEdit *> fields;
    QLabel *status = nullptr;
};
