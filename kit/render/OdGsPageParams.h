#pragma once

// The paper of one page of an export: its width and height and the margins kept clear of the
// drawing, in millimetres. A new page is portrait A4 without margins.
class OdGsPageParams {
public:
    OdGsPageParams() = default;
    OdGsPageParams(double paperWidth, double paperHeight, double leftMargin = 0.0, double rightMargin = 0.0,
        double topMargin = 0.0, double bottomMargin = 0.0)
    {
        set(paperWidth, paperHeight, leftMargin, rightMargin, topMargin, bottomMargin);
    }

    void set(double paperWidth, double paperHeight, double leftMargin = 0.0, double rightMargin = 0.0,
        double topMargin = 0.0, double bottomMargin = 0.0)
    {
        m_width = paperWidth;
        m_height = paperHeight;
        m_left = leftMargin;
        m_right = rightMargin;
        m_top = topMargin;
        m_bottom = bottomMargin;
    }

    double getPaperWidth() const { return m_width; }
    double getPaperHeight() const { return m_height; }
    double getLeftMargin() const { return m_left; }
    double getRightMargin() const { return m_right; }
    double getTopMargin() const { return m_top; }
    double getBottomMargin() const { return m_bottom; }
    void setPaperWidth(double width) { m_width = width; }
    void setPaperHeight(double height) { m_height = height; }
    void setLeftMargin(double margin) { m_left = margin; }
    void setRightMargin(double margin) { m_right = margin; }
    void setTopMargin(double margin) { m_top = margin; }
    void setBottomMargin(double margin) { m_bottom = margin; }

private:
    double m_width = 210.0;
    double m_height = 297.0;
    double m_left = 0.0;
    double m_right = 0.0;
    double m_top = 0.0;
    double m_bottom = 0.0;
};
