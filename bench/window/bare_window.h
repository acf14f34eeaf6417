// The baseline: a frameless translucent 256 x 180 window with a rounded panel and a dozen texts,
// what any Qt program showing such a board costs.
#pragma once

#include <QWidget>

namespace zelora::probe {

class BareWindow : public QWidget
{
public:
    BareWindow();

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace zelora::probe
