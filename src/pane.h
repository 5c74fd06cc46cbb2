// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>

// A borderless container of other widgets, which screen readers meet as a plain pane: Qt gives
// a frame the role of a window, and a screen reader that takes it for the window, inactive,
// then says nothing of the widgets inside it.
class Pane : public QFrame
{
    Q_OBJECT

public:
    explicit Pane(QWidget *parent = nullptr);
};
