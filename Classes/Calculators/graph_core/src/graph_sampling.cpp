// Sampling: the full pass over the window, and the margins that zooming out
// and panning bring into view. Each edge of a function's domain is found by
// bisection, so a curve ends where the function stops being defined.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/zorvex_core.h"
#include "graph/graphic.h"

void CGraphic::PrepareEngine() {
    m_pCore->SetAngleMode(kAngleRadians);
    m_pCore->m_pszVariableName = m_pszVariable;
    m_pCore->ClearError();
}

bool CGraphic::Evaluate(const char* text, double x, double* y) {
    m_pCore->ClearError();
    double value = m_pCore->EvaluateAt(x, text);
    if (m_pCore->GetError() != 0 || !std::isfinite(value)) return false;
    *y = value;
    return true;
}

CGraphic::Bracket CGraphic::Bisect(const char* text, double defined, double undefined) {
    double ignored = 0;
    while (std::fabs(undefined - defined) > kBoundaryTolerance) {
        double mid = (defined + undefined) / 2;
        // Far from the origin the two ends can be neighbouring doubles.
        if (mid == defined || mid == undefined) break;
        if (Evaluate(text, mid, &ignored))
            defined = mid;
        else
            undefined = mid;
    }
    return {defined, undefined};
}

void CGraphic::SampleEntry(GraphFunctionEntry& entry) {
    PrepareEngine();
    ComputeWindow();
    char* text = entry.szText.get();
    m_pCore->SubstituteSpecialFunctions(text, 10);
    if (const int error = m_pCore->GetError()) entry.callError = error;
    PrepareEngine();  // a substituted calculus call rebinds the variable

    double* xs = entry.pX.get();
    double* ys = entry.pY.get();
    entry.nCount = 0;
    double d = m_dMinX;
    double v = 0;
    auto store = [&](double x) {
        if (entry.nCount < kGraphMaxSamples && Evaluate(text, x, &v)) {
            xs[entry.nCount] = x;
            ys[entry.nCount] = v;
            entry.nCount += 1;
        }
    };
    // The grid runs one step past the right edge, so that the curve reaches
    // the plot's last column instead of stopping up to a step short of it.
    const double reach = m_dMaxX + m_dStep;
    while (d <= reach && entry.nCount < kGraphMaxSamples) {
        if (Evaluate(text, d, &v)) {
            xs[entry.nCount] = d;
            ys[entry.nCount] = v;
            entry.nCount += 1;
            d += m_dStep;
            continue;
        }
        if (entry.nCount == 0) {  // undefined from the left edge so far
            d += m_dStep;
            continue;
        }
        // The function stops being defined between the last grid point and d.
        Bracket edge = Bisect(text, d - m_dStep, d);
        store(edge.defined);
        d = edge.undefined;
        bool defined = false;
        do {
            defined = Evaluate(text, d, &v);
            d += m_dStep;
        } while (!defined && d <= reach);
        if (d > reach) break;
        double good = d - m_dStep;
        Bracket back = Bisect(text, good, good - m_dStep);
        store(back.defined);
        d = back.defined + m_dStep;
    }
    m_dMaxX = d - m_dStep;
}

bool CGraphic::StoreScratch(Scratch& s, double x, double y) {
    if (s.count >= kGraphMaxSamples) return false;
    m_adScratchX[static_cast<size_t>(s.count)] = x;
    m_adScratchY[static_cast<size_t>(s.count)] = y;
    s.count += 1;
    return true;
}

// Samples from f up to bound like the full pass, except that every failed
// evaluation leads to both bisections (also before the first sample), a
// boundary point is stored only when it evaluates, and the search for the
// next defined point stops at bound. With stopAt, sampling also stops where
// that function's own samples begin.
void CGraphic::SampleMargin(const char* text, Scratch& s, double& f, double bound,
                            const GraphFunctionEntry* stopAt) {
    double v = 0;
    auto beforeExisting = [&] { return stopAt == nullptr || stopAt->nCount == 0 || f < stopAt->pX[0]; };
    while (f <= bound && beforeExisting() && s.count < kGraphMaxSamples) {
        if (Evaluate(text, f, &v)) {
            StoreScratch(s, f, v);
            f += m_dStep;
            continue;
        }
        Bracket edge = Bisect(text, f - m_dStep, f);
        if (Evaluate(text, edge.defined, &v)) StoreScratch(s, edge.defined, v);
        double probe = edge.undefined;
        bool defined = false;
        do {
            defined = Evaluate(text, probe, &v);
            probe += m_dStep;
        } while (!defined && probe <= bound);
        if (probe > bound) {
            f = probe;
            break;
        }
        double good = probe - m_dStep;
        Bracket back = Bisect(text, good, good - m_dStep);
        if (Evaluate(text, back.defined, &v)) StoreScratch(s, back.defined, v);
        f = back.defined + m_dStep;
    }
}

// The last margin sample and `to` bracket the place where the margin meets
// the samples already held; the point found there closes the gap.
void CGraphic::StoreJoin(const char* text, Scratch& s, double from, double to) {
    Bracket join = Bisect(text, from, to);
    double v = 0;
    if (Evaluate(text, join.defined, &v)) StoreScratch(s, join.defined, v);
}

void CGraphic::BuildLeftMargin(const GraphFunctionEntry& entry, Scratch& s, double left, double& oldLeft,
                               double& f) {
    const char* text = entry.szText.get();
    double v = 0;
    f = left;
    bool defined = false;
    do {
        defined = Evaluate(text, f, &v);
        f += m_dStep;
    } while (!defined && f <= oldLeft);
    if (defined) f -= 2 * m_dStep;
    if (entry.nCount > 0 && std::fabs(entry.pX[0] - oldLeft) < 2 * m_dStep) oldLeft = entry.pX[0];
    SampleMargin(text, s, f, oldLeft, &entry);
}

void CGraphic::AppendSamples(const GraphFunctionEntry& entry, Scratch& s, int first) {
    int room = kGraphMaxSamples - s.count;
    int count = std::min(entry.nCount - first, room);
    if (count <= 0) return;
    std::memcpy(&m_adScratchX[static_cast<size_t>(s.count)], &entry.pX[static_cast<size_t>(first)],
                sizeof(double) * static_cast<size_t>(count));
    std::memcpy(&m_adScratchY[static_cast<size_t>(s.count)], &entry.pY[static_cast<size_t>(first)],
                sizeof(double) * static_cast<size_t>(count));
    s.count += count;
}

void CGraphic::CopyBack(GraphFunctionEntry& entry, const Scratch& s) {
    entry.nCount = s.count;
    std::memcpy(entry.pX.get(), m_adScratchX.get(), sizeof(double) * static_cast<size_t>(s.count));
    std::memcpy(entry.pY.get(), m_adScratchY.get(), sizeof(double) * static_cast<size_t>(s.count));
}

void CGraphic::ZoomIn(double left, double right) {
    // Nothing is evaluated: the kept samples just lie further apart.
    for (GraphFunctionEntry& entry : m_pFunctions) {
        if (entry.nCount == 0) continue;
        int first = 0;
        while (first < entry.nCount && entry.pX[static_cast<size_t>(first)] < left) ++first;
        int end = entry.nCount;
        while (end > first && entry.pX[static_cast<size_t>(end - 1)] >= right) --end;
        // One sample beyond each edge stays, so that the curve reaches the
        // edge instead of stopping up to a step short of it.
        if (first > 0 && first < entry.nCount) --first;
        if (end < entry.nCount && end > first) ++end;
        int kept = end - first;
        if (kept <= 0) {
            entry.nCount = 0;
            continue;
        }
        std::memmove(entry.pX.get(), &entry.pX[static_cast<size_t>(first)], sizeof(double) * static_cast<size_t>(kept));
        std::memmove(entry.pY.get(), &entry.pY[static_cast<size_t>(first)], sizeof(double) * static_cast<size_t>(kept));
        entry.nCount = kept;
    }
}

void CGraphic::ZoomOut(double left, double right, double oldLeft, double oldRight) {
    PrepareEngine();
    for (GraphFunctionEntry& entry : m_pFunctions) {
        const char* text = entry.szText.get();
        Scratch s;
        double f = 0;
        BuildLeftMargin(entry, s, left, oldLeft, f);
        if (s.count > 0) {
            if (entry.nCount > 0 && entry.pX[0] < f) f = entry.pX[0];
            StoreJoin(text, s, m_adScratchX[static_cast<size_t>(s.count - 1)], f);
        }
        AppendSamples(entry, s, 0);
        if (s.count < kGraphMaxSamples) {
            double g = oldRight;
            double v = 0;
            bool defined = false;
            do {
                defined = Evaluate(text, g, &v);
                g += m_dStep;
            } while (!defined && g <= right);
            if (g <= right) g -= 3 * m_dStep;
            SampleMargin(text, s, g, right + m_dStep, nullptr);  // a step past the edge, as the full pass
        }
        CopyBack(entry, s);
    }
}

void CGraphic::PanLeft(double right, double oldRight) {
    PrepareEngine();
    double reached = right;
    for (GraphFunctionEntry& entry : m_pFunctions) {
        const char* text = entry.szText.get();
        Scratch s;
        int first = 0;
        while (first < entry.nCount && entry.pX[static_cast<size_t>(first)] < m_dMinX) ++first;
        // The last sample left of the window stays: the curve reaches the edge.
        if (first > 0 && first < entry.nCount) --first;
        AppendSamples(entry, s, first);
        double f = oldRight + m_dStep;
        double v = 0;
        bool defined = false;
        do {
            defined = Evaluate(text, f, &v);
            f += m_dStep;
        } while (!defined && f <= right);
        if (defined) {
            f -= m_dStep;
            StoreJoin(text, s, f, oldRight);
        }
        SampleMargin(text, s, f, right + m_dStep, nullptr);  // a step past the edge, as the full pass
        reached = std::max(reached, f - m_dStep);
        CopyBack(entry, s);
    }
    // The next drag goes on from the last grid point sampled.
    m_dMaxX = reached;
}

void CGraphic::PanRight(double left, double oldLeft) {
    PrepareEngine();
    for (GraphFunctionEntry& entry : m_pFunctions) {
        const char* text = entry.szText.get();
        Scratch s;
        double f = 0;
        BuildLeftMargin(entry, s, left, oldLeft, f);
        if (s.count > 0 && (entry.nCount == 0 || f < entry.pX[0]))
            StoreJoin(text, s, m_adScratchX[static_cast<size_t>(s.count - 1)], f);
        if (s.count == 0) continue;
        AppendSamples(entry, s, 0);
        CopyBack(entry, s);
    }
}

int CGraphic::ReadError(int index) {
    if (index < 0 || index >= m_nFunctionCount) return 0;
    if (const int error = m_pFunctions[static_cast<size_t>(index)].callError) return error;
    PrepareEngine();
    m_pCore->ClearError();
    m_pCore->EvaluateAt(0, m_pFunctions[static_cast<size_t>(index)].szText.get());
    const int error = m_pCore->GetError();
    m_pCore->ClearError();
    return error == kErrSyntax || error == kErrParenthesis ? error : 0;
}
