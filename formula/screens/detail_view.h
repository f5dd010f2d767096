// One item of the formula library as a page to read. A formula shows as a
// framed LaTeX box that also lists its described parameters, then its
// description and its illustrations; a cheat sheet shows its description,
// then its LaTeX snippets and illustrations. The pieces flow left to right in
// rows, 20 points apart, inside a scroll view that fills the page.
//
//   auto page = std::make_shared<DetailView>(ui::Rect(0, 0, 320, 369));
//   page->setFormula(item, form);      // lays the item out once
//
// Pictures are the illustration names ending in ".png" or ".PNG", read from
// the current book's "Image" folder in the resources ("User Define", the
// user's own book, from the documents folder's "Image"). A picture that is
// missing or does not decode takes no room and is not counted. Names holding
// "<book>_" are the book's own image files of another kind and are skipped;
// every other name is LaTeX. A new frame resizes the scroll view with the
// page; nothing is laid out again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/formula_dictionary.h"
#include "store/formula_records.h"
#include "ui/scroll_view.h"
#include "ui/view.h"

// Told which page the reader scrolled to; the module controller answers it
// when it keeps a page control for the detail page.
class DetailViewPageReceiver {
public:
    virtual ~DetailViewPageReceiver() = default;
    virtual void setCurrentPage(int page) = 0;
};

class DetailView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kMargin = 20;
    static constexpr const char* kDescriptionFontName = "Courier";
    static constexpr double kDescriptionFontSize = 17;
    static constexpr const char* kLatexSize = "\\large";

    explicit DetailView(const ui::Rect& frame);
    ~DetailView() override;

    // Shows `item` in form `form`; the pieces are added to those already
    // there, so a page shows one item.
    void setFormula(const QMFormulaDictionary& item, std::uint32_t form);
    void loadAllPages();
    // The cheat sheet's TeX text split at each quote, blank, quote.
    static std::vector<std::string> makePagesFrom(const std::string& text);

    // Keeps a copy of a legacy node record (its description's "<br>" as
    // "\n") and lays out again; the layout draws only the item.
    void setNodeInfo(_fornode node);
    bool getFormulaInfo(_fornode* node) const;

    int getPages() const { return m_nPageCount; }
    std::uint32_t curForm() const { return curForm_; }
    void setCurForm(std::uint32_t form) { curForm_ = form; }
    ui::ScrollView* m_pScrollView() const { return scrollView_.get(); }
    void setM_pScrollView(std::shared_ptr<ui::ScrollView> scrollView) { scrollView_ = std::move(scrollView); }
    const FORMULA_NODE_INFO& formulaNodeInfo() const { return formulaNodeInfo_; }
    const std::optional<QMFormulaDictionary>& formulaInfo() const { return formulaInfo_; }

    // Not owned; may be null.
    void setPageReceiver(DetailViewPageReceiver* receiver) { pageReceiver_ = receiver; }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    struct Flow;
    void layoutFormula(Flow& flow);
    void layoutCheatSheet(Flow& flow);
    void placePiece(Flow& flow, std::shared_ptr<ui::View> piece, ui::Size size);
    void flowIllustrations(Flow& flow);
    std::string picturePath(const std::string& name) const;

    std::shared_ptr<ui::ScrollView> scrollView_;
    FORMULA_NODE_INFO formulaNodeInfo_{};
    int m_nPageCount = 0;
    std::optional<QMFormulaDictionary> formulaInfo_;
    std::uint32_t curForm_ = 0;
    DetailViewPageReceiver* pageReceiver_ = nullptr;
};
