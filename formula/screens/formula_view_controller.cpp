#include "screens/formula_view_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "shell/language_manager.h"
#include "library/shown_names.h"
#include "foundation/image.h"
#include "foundation/run_loop.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "library/string_helpers.h"
#include "screens/formula_content_view.h"
#include "screens/formula_controller.h"
#include "screens/formula_images.h"
#include "screens/formula_row_parts.h"
#include "editors/formula_editors.h"
#include "screens/ui_image_control.h"
#include "shell_ui/window_pages.h"
#include "store/book_commit.h"
#include "store/book_file.h"
#include "store/book_sources.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"
#include "ui/accessibility_name.h"
#include "ui/long_press_mark.h"
#include "ui/bar_button_item.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/image_loading.h"
#include "ui/navigation_bar.h"
#include "ui/screen.h"
#include "ui/table_view_cell.h"
#include "ui/text_field.h"
#include "ui/window.h"
#include "shell/filled_text.h"

namespace {

FormulaEngine* navigator() { return formulaModuleState().m_pFormulaEngine.get(); }

// The module's bottom bar and the status strip above the page.
constexpr double kPageInset = 68;

// The row icons in icon-index order.
constexpr const char* kIconNames[] = {"fImages/fx0.png", "fImages/fx1.png", "fImages/cs.png", "fImages/fx2.png"};

ui::Image transparentImage(gfx::Size size) {
    const int w = std::max(1, static_cast<int>(size.width));
    const int h = std::max(1, static_cast<int>(size.height));
    return ui::imageFrom(foundation::Image(w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), 0u)));
}

}  // namespace

void FreeNodeInfoRecords(FORMULA_NODE_INFO& info) {
    DeleteFormulaDes(&info.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&info.m_NodeInfo.pFormulasDet);
}

// ---------------------------------------------------------------- life cycle

FormulaViewController::FormulaViewController() {
    FormulaModuleState& state = formulaModuleState();
    state.m_nPendingMove = -1;
    m_pEditDirFormulasController = nullptr;
    auto& centre = foundation::NotificationCenter::defaultCenter();
    editObserver_ = centre.addObserver(this, kEditNotification,
                                       [this](const foundation::Notification&) { updateFormulaListAfterEdit(); });
    libraryObserver_ = centre.addObserver(this, kFormulaLibraryDidChange, [this](const foundation::Notification&) {
        // The commit has found the navigator's category again; a running
        // search is run again on the new library.
        if (isSearching())
            runSearch();
        else
            reload();
    });
    initVariables();
    initImages();
}

FormulaViewController::~FormulaViewController() {
    if (m_pSearchTable) {
        m_pSearchTable->setDataSource(nullptr);
        m_pSearchTable->setDelegate(nullptr);
    }
    if (m_pSearchBar) m_pSearchBar->setDelegate(nullptr);
    editObserver_.reset();
    libraryObserver_.reset();
    selectionObserver_.reset();
    if (editorPage_) {
        editorPage_->setDelegate(nullptr);
        CloseWindowPage(*editorPage_);
    }
    editorPage_.reset();
    m_pEditFormulaController.reset();
    m_pEditDirFormulasController.reset();
    FreeNodeInfoRecords(m_EditingFormulaInfo);
}

void FormulaViewController::initVariables() { m_arrImages.clear(); }

void FormulaViewController::initImages() {
    for (const char* name : kIconNames) m_arrImages.push_back(FormulaResourceImage(name));
    // A missing icon would shift every later kind onto the wrong picture.
    const gfx::Size size = m_arrImages.front().isNull() ? gfx::Size{30, 30} : m_arrImages.front().size();
    for (std::size_t i = 0; i < m_arrImages.size(); ++i) {
        if (!m_arrImages[i].isNull()) continue;
        std::fprintf(stderr, "formula list: icon %s is missing\n", kIconNames[i]);
        m_arrImages[i] = transparentImage(size);
    }
}

int FormulaViewController::iconIndexForType(const std::optional<std::string>& type) {
    struct Icon {
        const char* type;
        int index;
    };
    static constexpr Icon kIcons[] = {{kFormulaTypeList, 3},
                                      {kFormulaTypeCalculableLeaf, 1},
                                      {kFormulaTypeUncalculableLeaf, 0},
                                      {kFormulaTypeCheatsheetLeaf, 2}};
    if (type)
        for (const Icon& icon : kIcons)
            if (*type == icon.type) return icon.index;
    return 0;  // any other kind shows as a formula that cannot be calculated
}

double FormulaViewController::rowHeightForName(const std::string& name) {
    return FormulaContentView::heightForTextHeight(FormulaContentView::getSize(name).height);
}

void FormulaViewController::loadView() {
    const double height = ui::Screen::main().bounds().size.height - kPageInset;
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, height));
    root->setBackgroundColor(ui::Color::whiteColor());

    // The black strip behind the buttons and the search bar.
    auto strip = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, 320, kStripHeight));
    strip->setBarStyle(ui::BarStyle::Black);
    root->addSubview(strip);

    auto table = std::make_shared<ui::TableView>(ui::Rect(0, kStripHeight, 320, height - kStripHeight));
    table->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(ui::Color(0.9, 0.9, 0.9, 1));
    table->setRowHeight(45);
    table->setDataSource(this);
    table->setDelegate(this);
    m_pSearchTable = table.get();
    selectionObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, ui::UITableViewSelectionDidChangeNotification,
        [this](const foundation::Notification&) { didDeselectedRow(); }, m_pSearchTable);
    root->addSubview(table);
    // Over a category or book that holds nothing (its last formula moved
    // away, the user's book before its first formula), rather than a blank.
    auto empty = std::make_shared<ui::Label>(ui::Rect(20, kStripHeight + 40, 280, 100));
    empty->setTextAlignment(ui::TextAlignment::Center);
    empty->setNumberOfLines(0);
    empty->setFont(ui::Font::system(17));
    empty->setTextColor(ui::Color::rgb255(80, 80, 80));
    empty->setBackgroundColor(std::nullopt);
    empty->setUserInteractionEnabled(false);
    empty->setHidden(true);
    emptyNote_ = empty.get();
    root->addSubview(empty);

    // The search bar leaves room at its ends for the buttons, which overlap
    // it by a few points and lie above it.
    auto bar = std::make_shared<ui::SearchBar>(ui::Rect(40, 0, 196, kStripHeight));
    bar->setBarStyle(ui::BarStyle::Black);
    bar->setAutocorrectionType(ui::TextAutocorrectionType::No);
    bar->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    bar->setDelegate(this);
    root->addSubview(bar);
    m_pSearchBar = bar.get();

    auto stripButton = [&](double x, const char* normal, const char* pressed, void (FormulaViewController::*action)()) {
        auto button = ui::Button::create(ui::ButtonType::Custom, ui::Rect(x, 0, kStripButtonSize, kStripButtonSize));
        button->setImage(FormulaResourceImage(normal), ui::kControlStateNormal);
        if (pressed) button->setImage(FormulaResourceImage(pressed), ui::kControlStateHighlighted);
        button->addTarget(this, [this, action](ui::Control&, const ui::Event*) { (this->*action)(); },
                          ui::kControlEventTouchUpInside);
        root->addSubview(button);
        return button.get();
    };
    _btnUp = stripButton(0, "fImages/up.png", "fImages/up_press.png", &FormulaViewController::onUp);
    addButton_ = stripButton(232, "fImages/add.png", "fImages/add_press.png", &FormulaViewController::onAdd);
    hideKeyboardButton_ = stripButton(276, "fImages/hide_keyboard.png", "fImages/hide_keyboard_press.png",
                                      &FormulaViewController::hideKeyboard);
    setView(root);
    updateLanguage();
    loadData();
}

void FormulaViewController::updateLanguage() {
    if (!isViewLoaded()) return;
    const LanguageManager& texts = LanguageManager::shared();
    if (m_pSearchBar) m_pSearchBar->setPlaceholder(texts.getText("kSearch", "Formula", "Search"));
    // A picture: named for a screen reader (and a script's tap) by what it opens.
    if (addButton_) ui::SetAccessibilityName(*addButton_, texts.getText("kFormulaNew", "Formula", "New Formula"));
    // Built-in books and categories show names in the language: the rows are
    // drawn again where they stand, the level and the search kept.
    if (m_pSearchTable) m_pSearchTable->reloadData();
}

void FormulaViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    FormulaModuleState& state = formulaModuleState();
    if (state.m_nPendingMove == 0) {
        // Back from the explorer after a move: the moved item leaves the rows.
        state.m_nPendingMove = -1;
        const bool searching = state.m_bSearchMode == 1;
        if (searching && state.m_vecOpenPath.empty()) {
            if (m_pSearchTable) m_pSearchTable->reloadData();
        } else if (!(searching && state.m_bMovedInBook)) {
            updateFormulaListAfterDeleteItemAtRow(state.m_nActionRow);
        }
    } else if (state.m_bReloadBooks) {
        state.m_bReloadBooks = false;
        getBooks(&m_vecShowingFormulaIds);
        if (state.m_pOpenBookTree) state.m_pOpenBookTree->m_pSecondNode = nullptr;
        if (FormulaEngine* engine = navigator())
            while (engine->goBack()) {
            }
    }
    reload();
}

// ---------------------------------------------------------------- data

void FormulaViewController::loadData() {
    loadLastSession();
    FormulaModuleState& state = formulaModuleState();
    warnOfDamagedBooks();
    if (!state.m_strCurrentBook.empty()) OpenCurrentBook();
    const bool noNode = m_Node.m_nLevelNode == -1 && m_Node.m_uiNodeType == 0xFFFFFFFFu;
    if (noNode) {
        getBooks(&m_vecShowingFormulaIds);
    } else if (CTreeDataFormula* tree = state.m_pOpenBookTree.get()) {
        if (const CTreeNode* found = tree->FindNode(m_Node)) {
            ClearNodeList(state.m_vecShownNodes);
            GetChildList(state.m_vecShownNodes, found->m_pParent);
            for (std::int32_t i = 0; i < m_Node.m_nLevelNode; ++i) state.m_vecOpenPath.push_back(".");
        }
    }
    reload();
}

void FormulaViewController::warnOfDamagedBooks() { WarnOfDamagedBooksOnce(); }

void WarnOfDamagedBooksOnce() {
    FormulaModuleState& state = formulaModuleState();
    if (state.m_bDamagedBooksTold) return;
    // The list may load while the program starts on the Formula page, before
    // its window takes alerts: the notice waits for the window.
    if (!ui::Window::keyWindow()) {
        foundation::RunLoop::main().performAfterDelay(0.1, [] { WarnOfDamagedBooksOnce(); }, &state,
                                                      "WarnOfDamagedBooksOnce");
        return;
    }
    state.m_bDamagedBooksTold = true;
    // Only books the user has changed live in the documents folder; the
    // bundle's are checked when it is built.
    std::string message;
    for (const char* book : kBuiltInBookList) {
        const BookSource source = FindBookSource(book);
        if (source != BookSource::BookFile && source != BookSource::DocumentsCompiled) continue;
        std::vector<_fornode> records;
        const ReadReport report = ReadBookNodes(book, records, false);
        ClearNodeList(records);
        if (report.status != ReadStatus::Damaged && report.status != ReadStatus::Unreadable) continue;
        std::string text = LanguageManager::shared().getText(
            "kFormulaBookDamagedAtStart", "Formula",
            "The book \"%s\" is damaged. It is kept as it is, and changes to it are refused.");
        if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, ShownBookName(book));
        message += (message.empty() ? "" : "\n") + text;
    }
    if (message.empty()) return;
    const LanguageManager& texts = LanguageManager::shared();
    auto alert = std::make_shared<ui::AlertView>(texts.getText("kFormulaWarning", "Formula", "Warning!"), message,
                                                 nullptr, "OK");
    alert->show();
}

void FormulaViewController::getBooks(std::vector<std::int32_t>* ids) const {
    if (!ids) return;
    ids->clear();
    for (std::int32_t id = -1; id >= -7; --id) ids->push_back(id);
    if (FileExists(BookFilePathFor(kUserDefineBook))) ids->push_back(-8);
}

void FormulaViewController::reload() {
    syncLegacyPosition();
    FormulaEngine* engine = navigator();
    // Up has somewhere to go below the root, and leaves a search anywhere.
    if (_btnUp) _btnUp->setEnabled(isSearching() || (engine && engine->trace().size() > 1));
    if (m_pSearchTable) m_pSearchTable->reloadData();
}

std::string FormulaViewController::stripTitle() const {
    FormulaEngine* engine = navigator();
    if (!engine || engine->trace().size() < 2) return LanguageManager::shared().getText("kFormulas", "Formula", "Formulas");
    // The items above the shown one, copied: the navigator's own trace is
    // shared, not to be changed here.
    foundation::Array above;
    for (std::size_t i = 0; i + 1 < engine->trace().size(); ++i) above.append(engine->trace().at(i));
    return ShownItemName(engine->curNode(), above);
}

foundation::Array FormulaViewController::rows() const {
    if (isSearching()) return arrSearchResult;
    FormulaEngine* engine = navigator();
    if (!engine) return foundation::Array();
    return engine->curNode().formulaChildArray().value_or(foundation::Array());
}

std::optional<QMFormulaDictionary> FormulaViewController::itemAtRow(int row) const {
    const foundation::Array all = rows();
    if (row < 0 || static_cast<std::size_t>(row) >= all.size()) return std::nullopt;
    const foundation::Value& value = all.at(static_cast<std::size_t>(row));
    if (isSearching()) {
        const foundation::Dictionary* hit = value.asDictionary();
        if (!hit) return std::nullopt;
        return FormulaItemFromValue(hit->get("Formula"));
    }
    return FormulaItemFromValue(value);
}

std::string FormulaViewController::shownNameAtRow(int row) const {
    const auto item = itemAtRow(row);
    if (!item) return std::string();
    if (!isSearching()) {
        FormulaEngine* engine = navigator();
        return engine ? ShownItemName(*item, engine->trace()) : item->formulaName().value_or("");
    }
    const foundation::Array all = rows();
    const foundation::Dictionary* hit = all.at(static_cast<std::size_t>(row)).asDictionary();
    const foundation::Array* trace = hit ? hit->get("Trace").asArray() : nullptr;
    return trace ? ShownItemName(*item, *trace) : item->formulaName().value_or("");
}

namespace {

// The item with that UUID anywhere below `root`.
std::optional<QMFormulaDictionary> itemWithUUID(const QMFormulaDictionary& root, const std::string& uuid) {
    std::vector<QMFormulaDictionary> pending{root};
    while (!pending.empty()) {
        const QMFormulaDictionary item = pending.back();
        pending.pop_back();
        for (const foundation::Value& value : item.formulaChildArray().value_or(foundation::Array())) {
            auto child = FormulaItemFromValue(value);
            if (!child) continue;
            if (child->formulaUUID() == uuid) return child;
            pending.push_back(*child);
        }
    }
    return std::nullopt;
}

}  // namespace

void FormulaViewController::onSearch(const std::string& text) {
    searchText_ = text;
    // The search covers what lies below the category shown when it was run;
    // run again after a change, it covers that category wherever it is now.
    searchBase_.reset();
    if (FormulaEngine* engine = navigator()) {
        const QMFormulaDictionary shown = engine->curNode();
        if (!shown.sameObject(engine->root())) searchBase_ = shown.formulaUUID();
    }
    runSearch();
}

void FormulaViewController::runSearch() {
    searchMode_ = !searchText_.empty();
    FormulaEngine* engine = navigator();
    arrSearchResult = foundation::Array();
    if (engine && searchMode_) {
        // Each hit's trace is its real place in the library, whatever
        // formula was opened from the hits since.
        std::optional<QMFormulaDictionary> base;
        if (searchBase_) base = itemWithUUID(engine->root(), *searchBase_);
        if (searchBase_ && !base) {
            // The category searched in is gone (a replace deleted it): the
            // search ends rather than widen to every book unseen.
            endSearch();
            return;
        }
        arrSearchResult = WithoutRepeatedCategory(base ? engine->searchInItem(*base, searchText_)
                                                       : engine->searchInRootWithText(searchText_));
    }
    reload();
}

void FormulaViewController::endSearch() {
    searchText_.clear();
    searchBase_.reset();
    searchMode_ = false;
    arrSearchResult = foundation::Array();
    if (m_pSearchBar) m_pSearchBar->setText("");
    reload();
}

void FormulaViewController::onUp() {
    searchMode_ = false;
    arrSearchResult = foundation::Array();
    if (FormulaEngine* engine = navigator()) engine->goBack();
    reload();
}

void FormulaViewController::hideKeyboard() {
    if (m_pSearchBar) m_pSearchBar->resignFirstResponder();
}

void FormulaViewController::onAdd() { openEditorPage(OpenNewFormulaWizard(kUserDefineBook)); }

// ---------------------------------------------------------------- table

int FormulaViewController::numberOfRowsInSection(ui::TableView&, int) {
    followRows();
    return static_cast<int>(rowTexts_.size());
}

void FormulaViewController::followRows() {
    const int count = static_cast<int>(rows().size());
    rowTexts_.clear();
    for (int row = 0; row < count; ++row) rowTexts_.push_back(shownNameAtRow(row));
    if (isSearching()) {
        // Hits whose names read alike (by the siblings' rule, letter case
        // folded) show where each stands.
        std::map<std::string, int> alike;
        for (const std::string& name : rowTexts_) ++alike[FoldCaseUtf8(name)];
        const LanguageManager& texts = LanguageManager::shared();
        for (int row = 0; row < count; ++row) {
            const std::optional<BookItemKey> key = keyOfRow(row);
            std::string& text = rowTexts_[static_cast<std::size_t>(row)];
            if (!key || alike[FoldCaseUtf8(text)] < 2) continue;
            std::string place = ShownBookName(key->book);
            for (const std::string& category : ShownTraceNames(key->book, key->trace)) place += "/" + category;
            std::string shown = texts.getText("kFormulaSearchHitPlace", "Formula", "%s (in %s)");
            for (const std::string* filler : {&text, &place})
                if (const std::size_t at = shown.find("%s"); at != std::string::npos) shown.replace(at, 2, *filler);
            text = shown;
        }
    }
    if (emptyNote_) {
        FormulaEngine* engine = navigator();
        const std::size_t depth = engine ? engine->trace().size() : 0;
        emptyNote_->setHidden(count > 0 || (!isSearching() && depth < 2));
        emptyNote_->setText(isSearching() ? noHitText()
                            : depth == 2  ? LanguageManager::shared().getText("kFormulaBookEmpty", "Formula", "This book is empty.")
                                          : LanguageManager::shared().getText("kFormulaCategoryEmpty", "Formula",
                                                                              "This category is empty."));
    }
}

std::string FormulaViewController::noHitText() const {
    // What was searched, and where: a search from a category covers only
    // what lies below it.
    const LanguageManager& texts = LanguageManager::shared();
    FormulaEngine* engine = navigator();
    const bool inCategory = engine && engine->trace().size() >= 2;
    std::string text = inCategory ? texts.getText("kFormulaSearchNoHitIn", "Formula", "Nothing in \u201C%s\u201D matches \u201C%s\u201D.")
                                  : texts.getText("kFormulaSearchNoHit", "Formula", "Nothing matches \u201C%s\u201D.");
    std::vector<std::string> fillers;
    if (inCategory) fillers.push_back(stripTitle());
    fillers.push_back(searchText_);
    return shell::FilledText(std::move(text), fillers);
}

std::string FormulaViewController::shownRowText(int row) const {
    if (row >= 0 && static_cast<std::size_t>(row) < rowTexts_.size()) return rowTexts_[static_cast<std::size_t>(row)];
    return shownNameAtRow(row);
}

std::optional<double> FormulaViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return rowHeightForName(shownRowText(indexPath.row));
}

std::shared_ptr<ui::TableViewCell> FormulaViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("any-cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "any-cell");
    ui::View* content = cell->contentView();
    const auto item = itemAtRow(indexPath.row);
    const std::string name = shownRowText(indexPath.row);
    const double height = rowHeightForName(name);

    AddFormulaRowSeparator(*content, ui::Rect(1, height - 1, 318, 2));
    auto* text = dynamic_cast<FormulaContentView*>(content->viewWithTag(FormulaContentView::kTag));
    if (!text) {
        auto made = std::make_shared<FormulaContentView>(ui::Rect(kNameLeft, 0, FormulaContentView::kFormulaWrapWidth, 40));
        made->setTag(FormulaContentView::kTag);
        content->addSubview(made);
        text = made.get();
    }
    if (isSearching())
        text->setContent(name, searchText_, shownNameAtRow(indexPath.row).size());  // the place is not marked
    else
        text->setContent(name);
    // The text sits in the middle of the row.
    ui::Rect frame = text->frame();
    frame.origin.y = std::floor((height - frame.size.height) / 2);
    text->setFrame(frame);

    // The icon: the item's kind, and the way to its actions.
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    const ui::Image& icon = m_arrImages[static_cast<std::size_t>(iconIndexForType(item ? item->formulaType() : std::nullopt))];
    const gfx::Size size = m_arrImages.front().size();
    auto* control = dynamic_cast<UIImageControl*>(cell->accessoryView());
    if (!control) {
        auto made = std::make_shared<UIImageControl>(ui::Rect(320 - std::floor(size.width), 0, std::floor(size.width),
                                                              std::floor(size.height)));
        cell->setAccessoryView(made);
        control = made.get();
    }
    ui::Rect iconFrame = control->frame();
    iconFrame.origin.y = std::floor((height - iconFrame.size.height) / 2);
    control->setFrame(iconFrame);
    control->setImage(icon);
    control->setTag(indexPath.row + kRowTagBase);
    control->addTarget(this, [this](UIImageControl& sender) { onItemAction(sender); });
    // The icon is the way to the item's actions (edit, move, remove).
    ui::SetAccessibilityName(*control, LanguageManager::shared().getText("kFormulaItemActions", "Formula", "Actions"));
    // An item's icon opens its sheet; a book's opens the book.
    ui::MarkOpensOnLongPress(*control, keyOfRow(indexPath.row).has_value());
    return cell;
}

void FormulaViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    openItem(indexPath.row);
}

void FormulaViewController::openItem(int row) {
    FormulaEngine* engine = navigator();
    if (!engine) return;
    std::optional<QMFormulaDictionary> item;
    if (isSearching()) {
        const foundation::Array all = rows();
        if (row < 0 || static_cast<std::size_t>(row) >= all.size()) return;
        const foundation::Dictionary* hit = all.at(static_cast<std::size_t>(row)).asDictionary();
        auto found = hit ? FormulaItemFromValue(hit->get("Formula")) : std::nullopt;
        if (!found) return;
        std::optional<foundation::Array> trace;
        if (const foundation::Array* t = hit->get("Trace").asArray()) trace = *t;
        if (found->formulaType() == std::string(kFormulaTypeList)) {
            item = engine->browseItem(*found, trace);
            takeBookFromTrace();
        } else {
            // A formula hit leaves the navigator on the category shown: the
            // rows, their keys and Up go on following that category once the
            // search is emptied. Only the current book follows the hit.
            item = found;
            if (trace && trace->size() >= 2)
                if (auto book = FormulaItemFromValue(trace->at(1)))
                    formulaModuleState().m_strCurrentBook = book->formulaName().value_or("");
        }
    } else {
        item = engine->browseItemAtIndex(static_cast<std::uint32_t>(row));
        takeBookFromTrace();
    }
    if (!item) return;
    if (item->formulaType() == std::string(kFormulaTypeList)) {
        // A category opens in the list; a search ends there, its text stays.
        searchMode_ = false;
        arrSearchResult = foundation::Array();
        reload();
        return;
    }
    syncLegacyPosition();
    if (ZRFormulaController* controller = ActiveFormulaController()) {
        controller->setCurNode(item);
        controller->displayCaculated();
    }
}

void FormulaViewController::takeBookFromTrace() {
    FormulaEngine* engine = navigator();
    if (!engine || engine->trace().size() < 2) return;
    if (auto book = FormulaItemFromValue(engine->trace().at(1)))
        formulaModuleState().m_strCurrentBook = book->formulaName().value_or("");
}

// Typing searches nothing: only the search key runs a search. Emptying the
// text returns to the category at once and keeps the keyboard.
void FormulaViewController::textDidChange(ui::SearchBar&, const std::string& text) {
    if (text.empty()) onSearch("");
}

void FormulaViewController::searchButtonClicked(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    onSearch(bar.text());
}

void FormulaViewController::cancelButtonClicked(ui::SearchBar& bar) { bar.resignFirstResponder(); }

// ---------------------------------------------------------------- do-nothing operations

void FormulaViewController::didDeselectedRow() {}
void FormulaViewController::tableViewRowClicked() {}
void FormulaViewController::switchToCalculate() {}
void FormulaViewController::getChildNode(std::vector<std::int32_t>*, const char*, const char*) {}

void FormulaViewController::getChildNode(std::vector<std::int32_t>* ids, const char* index) const {
    if (!ids) return;
    ids->clear();
    const std::string_view parent = index ? index : "";
    const auto& nodes = formulaModuleState().m_vecBookNodes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const std::string_view id = FieldText(nodes[i].m_szNodeId, kNodeIdSize);
        if (id.size() > parent.size() && id.substr(0, parent.size()) == parent &&
            id.substr(parent.size()).find('.') == std::string_view::npos)
            ids->push_back(static_cast<std::int32_t>(i));
    }
}

bool FormulaViewController::textFieldShouldReturn(ui::TextField& field) {
    onSearch(field.text());
    field.resignFirstResponder();
    return true;
}

// The search bar's own text decides, whichever field sent the change.
void FormulaViewController::textFieldDidChanged() {
    if (m_pSearchBar && m_pSearchBar->text().empty()) onSearch("");
}

// ---------------------------------------------------------------- editors

void FormulaViewController::didShowViewController(ui::NavigationController&, ui::ViewController& shown, bool) {
    if (m_pEditFormulaController && &shown == m_pEditFormulaController.get()) return;
    if (m_pEditFormulaController) m_pEditFormulaController.reset();
    if (m_pEditDirFormulasController) m_pEditDirFormulasController.reset();
}

void FormulaViewController::closeEditorPage() {
    if (!editorPage_) return;
    std::shared_ptr<ui::NavigationController> page = std::move(editorPage_);
    page->setDelegate(nullptr);
    CloseWindowPage(*page);
    // The list is shown again: both editors go. The page is let go on the
    // next turn of the run loop, as the back button that closed it may still
    // be finishing its touch.
    std::shared_ptr<ui::ViewController> held[] = {std::move(m_pEditFormulaController),
                                                  std::move(m_pEditDirFormulasController)};
    foundation::RunLoop::main().performAfterDelay(0, [page, held] {});
}

void FormulaViewController::openEditorPage(std::shared_ptr<ui::ViewController> editor) {
    if (editorPage_) {
        editorPage_->setDelegate(nullptr);
        CloseWindowPage(*editorPage_);
    }
    // The editor's back button and a save close the page through its close
    // handler; the wizard and the formula editor share theirs.
    if (auto* category = dynamic_cast<EditDirFormulaViewController*>(editor.get()))
        category->setCloseHandler([this] { closeEditorPage(); });
    if (auto* formula = dynamic_cast<NewFormulaViewController*>(editor.get()))
        formula->setCloseHandler([this] { closeEditorPage(); });
    auto page = std::make_shared<ui::NavigationController>();
    page->navigationBar().setBarStyle(ui::BarStyle::Black);
    page->setDelegate(this);
    editorPage_ = page;
    page->setViewControllers({std::move(editor)}, false);
    ShowWindowPage(*page);
}
