/*
 * Collects generators while static objects are being constructed and later hands out a sorted copy
 * of the list. Duplicates are reported only on that request, where a caller can catch the
 * exception; one thrown during static initialisation would end the program.
 */
#include "framework/registry.h"

#include <algorithm>
#include <stdexcept>

namespace assetgen {
namespace {

// A function-local list: safe to fill from static objects in other files.
std::vector<Generator>& storage() {
  static std::vector<Generator> list;
  return list;
}

}  // namespace

Register::Register(std::string group, std::string name, GenerateFn fn) { storage().push_back(Generator{std::move(group), std::move(name), std::move(fn)}); }

std::vector<Generator> registeredGenerators() {
  std::vector<Generator> list = storage();
  std::stable_sort(list.begin(), list.end(), [](const Generator& a, const Generator& b) { return a.group != b.group ? a.group < b.group : a.name < b.name; });
  // Sorting has put equal group and name pairs side by side, so comparing neighbours finds every
  // duplicate.
  for (size_t i = 1; i < list.size(); ++i) {
    if (list[i].group == list[i - 1].group && list[i].name == list[i - 1].name) {
      throw std::logic_error("generator registered twice: " + list[i].group + "/" + list[i].name);
    }
  }
  return list;
}

}  // namespace assetgen
