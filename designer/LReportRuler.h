// A measuring scale beside the designer's sheet, in pixels, inches or
// centimetres, that follows the sheet's scroll position and shows a
// tracking line under the mouse (painted over the scale, forgotten by the
// next full repaint).
#pragma once

#include <QWidget>

class TLReprot_Ruler : public QWidget {
    Q_OBJECT
public:
    explicit TLReprot_Ruler(QWidget *owner = nullptr);

    // 0 pixels, 1 inches, 2 centimetres, 3 centimetres labelled in micrometres.
    void SetUnits(unsigned char units);
    void SetVertical(bool vertical);
    // Negative offsets count as 0.
    void SetOffset(int pixels);
    static double PixelsPerCm(double pixelsPerInch);
    // The text of the label of tick `tick`.
    QString labelText(int tick) const;

    unsigned char Units = 0;
    bool Vertical = false;
    int Offset = 0;
    int Inset = 0;
    double TickSpacing = 0;
    int TicksPerLabel = 0;
    float ValuePerTick = 0;
    bool HalfTicks = false;
    int TrackX = -1;
    int TrackY = -1;
    int TrackLength = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void applyUnits(unsigned char units);
    double pixelsPerInch() const;
    void measure();
};
