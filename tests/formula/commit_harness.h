// A reusable harness over the commit fixture: seeded random edits, renames
// and removals of formulas and categories through UpdateNodeInBook,
// RemoveItemFromBook and SaveBookTree, with random injected write and rename
// failures, checked after every step against a simple reference model.
// It prints its seed; ZORVEX_HARNESS_STEPS makes it run longer.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "commit_fixture.h"

namespace formula_test {

class CommitHarness : public CommitFixture {
public:
    // One record of the reference model.
    struct ModelRecord {
        std::string trace;
        std::string name;
        std::uint32_t type = 0;
    };
    using Model = std::map<std::string, std::vector<ModelRecord>>;  // by book

protected:

    static const std::vector<std::string>& Books();
    static int StepsFromEnvironment(int fallback);

    // Runs `steps` random steps from `seed`, checking after each.
    void Run(std::uint32_t seed, int steps);

    // What later harness steps need: the model of the books now.
    Model ReadModel() const;
    // The invariants that hold after every step.
    void CheckInvariants(const Model& model, const std::string& where) const;

private:
    std::string lastStep_;
    bool removeStep(std::mt19937& random, Model& model, bool failing);
    bool renameStep(std::mt19937& random, Model& model, bool failing, int step);
    bool addStep(std::mt19937& random, Model& model, bool failing, int step);
};

}  // namespace formula_test
