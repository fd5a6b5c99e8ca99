// The registry functions of a build without PROJ (PELORIN_REGISTRY=OFF): each says so.
#include "registry/registry.h"
#include "support/languages.h"

namespace pelorin::registry {
namespace {

// The single source of the refusal text, translated afresh at each call, so a caller that keeps
// the string keeps it in the language of that moment.
std::string NotBuilt() {
  return TranslateText("this build has no EPSG registry (built with PELORIN_REGISTRY=OFF)~эта сборка без реестра EPSG "
                       "(PELORIN_REGISTRY=OFF)~~ця збірка без реєстру EPSG (PELORIN_REGISTRY=OFF)");
}

}  // namespace

// `why` may be null when the caller wants just the answer.
bool RegistryAvailable(std::string* why) {
  if (why) *why = NotBuilt();
  return false;
}

// The query and the limit are ignored. Clearing `found` keeps entries of an earlier call from
// passing for results.
bool SearchRegistry(const std::string&, size_t, std::vector<TRegistryEntry>& found, std::string& error) {
  found.clear();
  error = NotBuilt();
  return false;
}

bool RegistryMethods(std::vector<TRegistryMethod>& methods, std::string& error) {
  methods.clear();
  error = NotBuilt();
  return false;
}

// Same contract as SearchRegistry: false, an empty list and the reason in `error`.
bool RegistryCandidates(const std::string&, const std::string&, std::vector<TRegistryCandidate>& found,
                        std::string& error) {
  found.clear();
  error = NotBuilt();
  return false;
}

// The asked code is kept beside the refusal, so the caller can still tell which section was
// refused.
TRegistrySection SectionFromRegistry(const std::string& code, const std::string&, const std::string&) {
  TRegistrySection s;
  s.code = code;
  s.refusal = NotBuilt();
  return s;
}

// Overwrites `section` whole and sets `row` to 0, so nothing of an earlier add survives. The
// refusal text travels inside `section`.
TRegistryAddResult AddRegistrySection(const std::string& code, const std::string& name, const std::string& via,
                                      TRegistrySection& section, int& row) {
  row = 0;
  section = SectionFromRegistry(code, name, via);
  return TRegistryAddResult::Refused;
}

// The result value is ignored: AddRegistrySection has put the reason in `section.refusal` already.
std::string RegistryAddMessage(TRegistryAddResult, const TRegistrySection& section) { return section.refusal; }

}  // namespace pelorin::registry
