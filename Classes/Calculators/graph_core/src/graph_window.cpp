// The plot's window: rectangle, scales, origin offsets and crosshair, and the
// operations that change them (zoom, pan, centring).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/zorvex_core.h"
#include "graph/graphic.h"

const char CGraphic::kVariableX[] = "x";

namespace {
// Farther than this from the origin (in units) the plane cannot be centred:
// the origin offset would leave the int range and the sampling grid would
// stop advancing in double precision.
constexpr double kFarthestCentre = 1e6;
}  // namespace

CGraphic::CGraphic()
    : m_adScratchY(new double[kScratchSize]()),
      m_adScratchX(new double[kScratchSize]()),
      m_pCore(new ZorvexCore()) {}

CGraphic::~CGraphic() {
    ClearFunctions();
    delete m_pCore;
}

void CGraphic::SetViewRect(int x, int y, int width, int height) {
    m_nRectX = x;
    m_nRectY = y;
    m_nHeight = height;
    m_nWidth = width;
    m_nHalfWidth = width / 2;
    m_nHalfHeight = height / 2;
    m_nPointerX = x + width / 4;
    m_nPointerY = y + height / 4;
    m_bPointerMode = 0;
}

void CGraphic::ComputeWindow() {
    m_dMinX = static_cast<double>(m_nHalfWidth + m_nOffsetX) / -m_nScaleX;
    m_dMaxX = static_cast<double>(m_nWidth - m_nHalfWidth - m_nOffsetX) / m_nScaleX;
}

void CGraphic::SetFunctions(const char* text, const char* variableName, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue) {
    if (text == nullptr || std::strlen(text) >= static_cast<size_t>(kGraphTextSize)) return;
    GraphFunctionEntry entry;
    entry.szText.reset(new char[kGraphTextSize]());
    std::strcpy(entry.szText.get(), text);
    entry.pY.reset(new double[kGraphMaxSamples]());
    entry.pX.reset(new double[kGraphMaxSamples]());
    entry.red = red;
    entry.green = green;
    entry.blue = blue;
    m_pszVariable = (variableName == nullptr || std::strcmp(variableName, kVariableX) == 0) ? kVariableX
                                                                                            : variableName;
    m_pFunctions.push_back(std::move(entry));
    SampleEntry(m_pFunctions.back());
    m_nFunctionCount += 1;
}

void CGraphic::ClearFunctions() {
    m_pFunctions.clear();
    m_nFunctionCount = 0;
}

void CGraphic::SampleFunctions() {
    for (GraphFunctionEntry& entry : m_pFunctions) SampleEntry(entry);
}

void CGraphic::MoveToX(double x) {
    double whole = std::trunc(std::clamp(x, -kFarthestCentre, kFarthestCentre));
    m_nOffsetX = -static_cast<int>(whole) * m_nScaleX;
    SampleFunctions();
}

void CGraphic::MoveToXY(double x, double y) {
    double wholeX = std::trunc(std::clamp(x, -kFarthestCentre, kFarthestCentre));
    double wholeY = std::trunc(std::clamp(y, -kFarthestCentre, kFarthestCentre));
    m_nOffsetX = -static_cast<int>(wholeX) * m_nScaleX;
    m_nOffsetY = static_cast<int>(wholeY) * m_nScaleY;
    SampleFunctions();
}

void CGraphic::Zoom(int dScaleX, int dScaleY) {
    m_nScaleX += dScaleX;
    m_nScaleY += dScaleY;
    if (m_nScaleX < kMinScale) {
        m_nScaleX = kMinScale;
        m_nLabelEvery = 5;
    }
    if (m_nScaleY < kMinScale) m_nScaleY = kMinScale;
    // Labels thin out as ticks close up and come back as they spread; the
    // counter remembers how far past "every tick" the zoom went in.
    if (m_nScaleX > kMinScale && m_nScaleY < kMaxScale) {
        if (dScaleX > 0) {
            m_nLabelEvery -= 1;
            if (m_nLabelEvery < 1) {
                m_nLabelEvery = 1;
                m_nLabelCounter += 1;
            }
        } else if (dScaleX < 0) {
            m_nLabelCounter -= 1;
            if (m_nLabelCounter < 1) m_nLabelEvery += 1;
        }
    }
    if (m_nScaleX > kMaxScale) {
        m_nScaleX = kMaxScale;
        m_nLabelEvery = 1;
    }
    if (m_nScaleY > kMaxScale) m_nScaleY = kMaxScale;

    double oldLeft = m_dMinX;
    double oldRight = m_dMaxX;
    ComputeWindow();
    double left = m_dMinX;
    double right = m_dMaxX;
    // Zooming in about an origin off to one side of the plot brings a range
    // into view that was never sampled (the window does not shrink inside
    // the old one): then the window is sampled afresh. Inside the old window
    // the kept samples are enough.
    if (dScaleX > 0 && (left < oldLeft || right > oldRight)) {
        SampleFunctions();
    } else if (dScaleX > 0) {
        ZoomIn(left, right);
    }
    if (dScaleX < 0) ZoomOut(left, right, oldLeft, oldRight);
    m_dMinX = left;
    m_dMaxX = right;
}

void CGraphic::ZoomAbout(int dScale, int px, int py) {
    const int originX = m_nRectX + m_nHalfWidth + m_nOffsetX;
    const int originY = m_nRectY + m_nHeight / 2 + m_nOffsetY;
    const int scaleX = m_nScaleX, scaleY = m_nScaleY;
    Zoom(dScale, dScale);
    // The origin moves so that (px - origin) / scale stays what it was.
    const double kx = static_cast<double>(m_nScaleX) / scaleX, ky = static_cast<double>(m_nScaleY) / scaleY;
    m_nOffsetX += static_cast<int>(std::lround(px - (px - originX) * kx)) - originX;
    m_nOffsetY += static_cast<int>(std::lround(py - (py - originY) * ky)) - originY;
    ComputeWindow();
    SampleFunctions();
}

void CGraphic::Pan(int dx, int dy) {
    if (m_bPointerMode) {
        // The crosshair stays on the plot, where its read-out means something.
        m_nPointerX = std::clamp(m_nPointerX + dx, m_nRectX, m_nRectX + m_nWidth - 1);
        m_nPointerY = std::clamp(m_nPointerY + dy, m_nRectY, m_nRectY + m_nHeight - 1);
        return;
    }
    m_nOffsetX += dx;
    m_nOffsetY += dy;
    double oldLeft = m_dMinX;
    double oldRight = m_dMaxX;
    double shift = static_cast<double>(-dx) / m_nScaleX;
    m_dMinX = oldLeft + shift;
    m_dMaxX = oldRight + shift;
    if (dx < 0) PanLeft(m_dMaxX, oldRight);
    if (dx > 0) PanRight(m_dMinX, oldLeft);
}

double CGraphic::PointerPlaneX() const {
    return static_cast<double>(m_nPointerX - m_nRectX) / m_nScaleX + m_dMinX;
}

double CGraphic::PointerPlaneY() const {
    return static_cast<double>(m_nRectY - m_nPointerY + m_nOffsetY + m_nHeight / 2) / m_nScaleY;
}
