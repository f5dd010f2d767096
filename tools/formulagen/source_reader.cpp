/*
 * Turns library.yaml and the book files it lists into one tree of formula items, with notes and a
 * list of problems beside it. ReadFormulaSource gives each book a category key, so one recursive
 * item() handles books, categories and leaves; leaves go on through form() and parameter(). The
 * tree is handed back upwards and attached to the root at the end, while notes and problems go
 * straight into the shared FormulaSource on the way. YAML errors become problem lines and do not
 * reach the caller as exceptions.
 */
#include "source_reader.h"

#include <yaml-cpp/yaml.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

using foundation::Array;
using foundation::Dictionary;

namespace {

class Reader {
public:
    explicit Reader(FormulaSource& out) : out_(out) {}

    void problem(const std::string& where, const std::string& what) { out_.problems.push_back(where + ": " + what); }

    // Gives an empty string when the key is missing or holds a list or map, so callers that must
    // tell missing from empty test node[key] first.
    std::string text(const YAML::Node& node, const char* key) {
        const YAML::Node value = node[key];
        return value && value.IsScalar() ? value.as<std::string>() : std::string();
    }

    // Builds one entry and, for a category, everything below it by calling itself. where is the
    // path of names down to the parent, for problem lines; book is only passed on to form().
    QMFormulaDictionary item(const YAML::Node& node, const std::string& book, const std::string& where) {
        struct Kind {
            const char* key;
            const char* type;
        };
        static constexpr Kind kKinds[] = {{"category", kFormulaTypeList},
                                          {"formula", kFormulaTypeCalculableLeaf},
                                          {"uncalculable", kFormulaTypeUncalculableLeaf},
                                          {"cheatsheet", kFormulaTypeCheatsheetLeaf}};
        QMFormulaDictionary item;
        for (const Kind& kind : kKinds) {
            // There is no break: if an entry carries two of these keys, the later row of the table
            // sets both name and type.
            if (!node[kind.key]) continue;
            item.setFormulaName(text(node, kind.key));
            item.setFormulaType(kind.type);
        }
        const std::string name = item.formulaName().value_or("");
        const std::string here = where + " / " + name;
        if (!item.formulaType()) {
            // The entry has no name at this point, so the message gives the parent's path. The
            // untyped item is still returned, and the caller puts it in the tree.
            problem(where, "an entry is neither category, formula, uncalculable nor cheatsheet");
            return item;
        }
        if (node["uuid"]) item.setFormulaUUID(text(node, "uuid"));
        const std::string uuid = item.formulaUUID().value_or("");
        if (item.formulaType() == std::string(kFormulaTypeList)) {
            Array children;
            if (node["items"])
                for (const YAML::Node& child : node["items"]) children.append(this->item(child, book, here).dictionary());
            item.setFormulaChildArray(children);
            // A category ends here: description, forms and check values are read for leaves only.
            return item;
        }
        if (node["description"]) item.setFormulaDescription(text(node, "description"));
        Array forms;
        if (item.formulaType() == std::string(kFormulaTypeCheatsheetLeaf)) {
            // The snippets are kept as one text: quoted, separated by
            // quote, blank, quote.
            std::string mime;
            for (const YAML::Node& snippet : node["snippets"]) {
                if (!mime.empty()) mime += " ";
                mime += "\"" + snippet.as<std::string>() + "\"";
            }
            forms.append(Dictionary{{"Mime", mime}, {"Parameters", Array()}});
        } else {
            for (const YAML::Node& form : node["forms"]) forms.append(this->form(form, book, uuid, here));
        }
        item.setFormulaFormArray(forms);
        if (node["check"])
            for (const auto& entry : node["check"])
                out_.notes.checks[uuid][entry.first.as<std::string>()] = entry.second.as<std::string>();
        // Must follow both setFormulaFormArray and the check loop, since the example is built from
        // the item's parameters and the values stored under its uuid.
        if (item.formulaType() == std::string(kFormulaTypeCalculableLeaf)) addWorkedExample(item);
        return item;
    }

    Dictionary form(const YAML::Node& node, const std::string& book, const std::string& uuid, const std::string& where) {
        Dictionary form;
        if (node["name"]) form.set("Name", text(node, "name"));
        form.set("Mime", text(node, "mime"));
        Array parameters;
        for (const YAML::Node& p : node["parameters"]) parameters.append(parameter(p, uuid, where));
        form.set("Parameters", parameters);
        Array images;
        for (const YAML::Node& image : node["images"]) {
            if (image.IsScalar()) {
                images.append(image.as<std::string>());
            } else if (image["png"]) {
                const std::string png = text(image, "png");
                images.append(png);
                out_.notes.figures[png] = {book, text(image, "figure")};
            }
        }
        if (!images.empty()) form.set("Images", images);
        return form;
    }

    Dictionary parameter(const YAML::Node& node, const std::string& uuid, const std::string& where) {
        FormulaParameterDictionary p;
        const std::string alias = text(node, "alias");
        const std::string formula = text(node, "formula");
        // An explicit type wins; otherwise a parameter with a formula is calculable and one
        // without is an input box.
        std::string type = node["type"] ? text(node, "type")
                           : formula.empty() ? kParameterTypeInputBox
                                             : kParameterTypeCalculable;
        p.setParameterName(text(node, "name"));
        p.setParameterType(type);
        p.setParameterAlias(alias);
        p.setParameterDescription(text(node, "description"));
        // Left unset when empty, because addWorkedExample takes the presence of a formula as the
        // sign of a calculated parameter.
        if (!formula.empty()) p.setParameterFormula(formula);
        p.setParameterUnit(text(node, "unit"));
        if (node["precision"]) p.setParameterPrecision(text(node, "precision"));
        // A single value is stored as a list of one with an empty name, the same shape as values.
        // If both keys are present, value wins.
        if (node["value"]) {
            p.setParameterValueArray(Array{Dictionary{{"Name", ""}, {"Value", text(node, "value")}}});
        } else if (node["values"]) {
            Array values;
            for (const YAML::Node& v : node["values"])
                values.append(Dictionary{{"Name", text(v, "name")}, {"Value", text(v, "value")}});
            p.setParameterValueArray(values);
        }
        if (node["nosolve"]) out_.notes.noFormulaReasons[uuid][alias] = text(node, "nosolve");
        (void)where;
        return p.dictionary();
    }

private:
    // A LaTeX worked example from the check values, appended to the images of
    // form 0: the given values, an arrow, and the first calculable parameter.
    void addWorkedExample(QMFormulaDictionary& item) {
        const auto checks = out_.notes.checks.find(item.formulaUUID().value_or(""));
        auto parameters = item.formulaParameterArray();
        if (checks == out_.notes.checks.end() || !parameters) return;
        std::string givens, result;
        for (const foundation::Value& v : *parameters) {
            FormulaParameterDictionary p(*v.asDictionary());
            auto value = checks->second.find(p.parameterAlias().value_or(""));
            // One parameter without a check value drops the whole example.
            if (value == checks->second.end()) return;
            std::string unit = p.parameterUnit().value_or("");
            std::string text = p.parameterName().value_or("") + " = " + exampleNumber(value->second) +
                               (unit.empty() ? "" : "\\ " + unit);
            // Only the first parameter with a formula becomes the result; later ones join the
            // givens. With m = 2, a = 3 and a calculated F = 6, the givens are m and a, and F
            // stands after the arrow.
            if (result.empty() && p.parameterFormula()) {
                result = text;
            } else {
                givens += (givens.empty() ? "" : ",\\ ") + text;
            }
        }
        if (result.empty()) return;
        auto images = item.formulaImageArray().value_or(foundation::Array());
        images.append("\\text{Example: } " + givens + " \\Rightarrow " + result);
        item.setFormulaImageArray(images);
    }

    // Six significant digits, an exponent written as a power of ten.
    static std::string exampleNumber(const std::string& text) {
        char buffer[64];
        // %.6g switches to an exponent below 0.0001 and from a million up: 299792458 becomes
        // 2.99792e+08, atoi reads +08 as 8, and the result is 2.99792 \times 10^{8}. 0.05 has no e
        // and is returned as it is.
        std::snprintf(buffer, sizeof buffer, "%.6g", std::strtod(text.c_str(), nullptr));
        std::string number = buffer;
        std::size_t e = number.find('e');
        if (e == std::string::npos) return number;
        int exponent = std::atoi(number.c_str() + e + 1);
        return number.substr(0, e) + " \\times 10^{" + std::to_string(exponent) + "}";
    }

    FormulaSource& out_;
};

}  // namespace

FormulaSource ReadFormulaSource(const std::string& folder) {
    FormulaSource source;
    Reader reader(source);
    try {
        const YAML::Node library = YAML::LoadFile(folder + "/library.yaml");
        source.root.setFormulaName(reader.text(library, "name"));
        source.root.setFormulaType(kFormulaTypeList);
        source.root.setFormulaUUID(reader.text(library, "uuid"));
        Array books;
        for (const YAML::Node& file : library["books"]) {
            const std::string path = folder + "/" + file.as<std::string>();
            // A book that fails to load or convert is reported and left out, and the loop goes on
            // with the next. Notes it had already added stay.
            try {
                const YAML::Node book = YAML::LoadFile(path);
                // Copying a YAML::Node copies a handle to the same data, so the new key also
                // appears in book. It makes item() read the book as a category named by its book
                // key.
                YAML::Node asCategory = book;
                asCategory["category"] = book["book"];
                books.append(reader.item(asCategory, reader.text(book, "book"), file.as<std::string>()).dictionary());
            } catch (const YAML::Exception& e) {
                source.problems.push_back(path + ": " + e.what());
            }
        }
        source.root.setFormulaChildArray(books);
    } catch (const YAML::Exception& e) {
        source.problems.push_back(folder + "/library.yaml: " + e.what());
    }
    return source;
}
