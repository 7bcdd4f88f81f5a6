/*
 * Checks how WindowsAdaptersOf groups a lab's outputs into the adapters Windows shows and how
 * WindowsMonitorsOf lists their monitors. Each case builds lab JSON from the Output and Gpu
 * helpers, parses it with ParseLabFile and compares the adapters as (GPU index, output indices)
 * pairs. The monitors are compared as pointers into the parsed lab, so the very LabMonitor objects
 * must come back, in adapter order and, within a clone group, in output order.
 */
#include "sim/lab/lab_adapters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// One output of a lab text: its id, its clone group, whether a monitor (with a product code of
// its own) is on it.
std::string Output(int id, int cloneGroup, bool monitor) {
  // Clone group 0 is left out of the text, so those cases also check the default; each monitor
  // gets product code 100 plus its id, so output 2 gets 102 and no two monitors on one GPU look
  // alike.
  std::string text = R"({"id": )" + std::to_string(id);
  if (cloneGroup != 0) text += R"(, "clone_group": )" + std::to_string(cloneGroup);
  if (monitor) {
    text += R"(, "monitor": {"edid": {"pnp_id": "EIZ", "product_code": )" +
            std::to_string(100 + id) + "}}";
  }
  return text + "}";
}

std::string Gpu(const std::string& vendor, const std::vector<std::string>& outputs) {
  std::string text = R"({"vendor": ")" + vendor + R"(", "outputs": [)";
  // A comma goes before every element but the first.
  for (size_t i = 0; i < outputs.size(); ++i) text += (i > 0 ? "," : "") + outputs[i];
  return text + "]}";
}

// (GPU index, output indices) of each adapter.
using Shown = std::vector<std::pair<size_t, std::vector<size_t>>>;

TEST(LabAdapters, EachOutputWithAMonitorIsAnAdapterAndClonedOutputsShareOne) {
  struct Case {
    const char* what;
    std::vector<std::string> gpus;
    Shown adapters;
  };
  const std::vector<Case> cases = {
      {"one GPU, two monitors side by side",
       {Gpu("intel", {Output(0, 0, true), Output(1, 0, true)})},
       {{0, {0}}, {0, {1}}}},
      {"an output without a monitor has no adapter",
       {Gpu("nvidia", {Output(0, 0, false), Output(1, 0, true)})},
       {{0, {1}}}},
      {"a GPU without monitors has none; the next GPU's come first",
       {Gpu("amd", {Output(0, 0, false)}),
        Gpu("amd", {Output(0, 0, true), Output(1, 0, false), Output(2, 0, true)})},
       {{1, {0}}, {1, {2}}}},
      {"GPU by GPU",
       {Gpu("nvidia", {Output(0, 0, true)}), Gpu("intel", {Output(0, 0, true)})},
       {{0, {0}}, {1, {0}}}},
      {"a clone group is one adapter, at its first output",
       {Gpu("intel", {Output(0, 1, true), Output(1, 0, true), Output(2, 1, true)})},
       {{0, {0, 2}}, {0, {1}}}},
      {"the same clone group on two GPUs is two pictures",
       {Gpu("intel", {Output(0, 1, true), Output(1, 1, true)}),
        Gpu("intel", {Output(0, 1, true), Output(1, 1, true)})},
       {{0, {0, 1}}, {1, {0, 1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The GPUs are wrapped into a whole lab with a name, the smallest text ParseLabFile accepts
    // here.
    std::string text = R"({"name": "t", "gpus": [)";
    for (size_t i = 0; i < c.gpus.size(); ++i) text += (i > 0 ? "," : "") + c.gpus[i];
    text += "]}";
    LabFile lab;
    std::string error;
    ASSERT_TRUE(ParseLabFile(text, &lab, &error)) << error;
    Shown shown;
    for (const LabAdapter& a : WindowsAdaptersOf(lab)) shown.emplace_back(a.gpu, a.outputs);
    EXPECT_EQ(shown, c.adapters);
    // The monitors Windows shows are those of the adapters, in their order.
    std::vector<const LabMonitor*> expected;
    // For an adapter such as {0, {0, 2}} the expected monitors are those of outputs 0 and 2 of GPU
    // 0, in that order.
    for (const auto& a : c.adapters) {
      for (size_t o : a.second) expected.push_back(&lab.gpus[a.first].outputs[o].monitor);
    }
    EXPECT_EQ(WindowsMonitorsOf(lab), expected);
  }
}

}  // namespace
