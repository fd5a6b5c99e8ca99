// The header records of an NTv2 grid, one table per record: each entry names the keyword, the kind
// of value (a count, an 8-byte text or a real) and the field of TORec or TSRec that holds it. The
// readers, the writers and the command-line printer all go through these tables, in this order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "grids/ntv2.h"

namespace pelorin::ntv2 {

inline constexpr int kRecordsPerHeader = 11;

enum class Kind { Count, Text, Real };

template <class Rec>
struct Field {
  const char* keyword;  // without the blanks that pad it to 8 bytes in files
  // The variant's alternative is the kind: Count, Text, Real in the order of Kind.
  std::variant<int64_t Rec::*, std::string Rec::*, double Rec::*> member;

  constexpr Kind kind() const { return static_cast<Kind>(member.index()); }
};

using OverviewField = Field<TORec>;
using SubFileField = Field<TSRec>;

inline constexpr OverviewField kOverviewFields[kRecordsPerHeader] = {
    {"NUM_OREC", &TORec::Num_ORec}, {"NUM_SREC", &TORec::Num_SRec}, {"NUM_FILE", &TORec::Num_File},
    {"GS_TYPE", &TORec::GS_TYPE},   {"VERSION", &TORec::Version},   {"SYSTEM_F", &TORec::System_F},
    {"SYSTEM_T", &TORec::System_T}, {"MAJOR_F", &TORec::Major_F},   {"MINOR_F", &TORec::Minor_F},
    {"MAJOR_T", &TORec::Major_T},   {"MINOR_T", &TORec::Minor_T}};

// Limits and spacing (the reals) are angles: arc-seconds once loaded.
inline constexpr SubFileField kSubFileFields[kRecordsPerHeader] = {
    {"SUB_NAME", &TSRec::Sub_Name}, {"PARENT", &TSRec::Parent},    {"CREATED", &TSRec::Created},
    {"UPDATED", &TSRec::Updated},   {"S_LAT", &TSRec::S_Lat},      {"N_LAT", &TSRec::N_Lat},
    {"E_LONG", &TSRec::E_Long},     {"W_LONG", &TSRec::W_Long},    {"LAT_INC", &TSRec::Lat_Inc},
    {"LONG_INC", &TSRec::Long_Inc}, {"GS_COUNT", &TSRec::GS_Count}};

// The index of a keyword (trimmed, upper case) in a table; -1 when it is not there.
template <class Rec>
constexpr int FieldIndex(const Field<Rec> (&fields)[kRecordsPerHeader], std::string_view keyword) {
  for (int i = 0; i < kRecordsPerHeader; ++i)
    if (keyword == fields[i].keyword) return i;
  return -1;
}

inline constexpr int kNumFileIndex = FieldIndex(kOverviewFields, "NUM_FILE");
inline constexpr int kMinorTIndex = FieldIndex(kOverviewFields, "MINOR_T");
inline constexpr int kELongIndex = FieldIndex(kSubFileFields, "E_LONG");
inline constexpr int kWLongIndex = FieldIndex(kSubFileFields, "W_LONG");
inline constexpr int kGsCountIndex = FieldIndex(kSubFileFields, "GS_COUNT");

// Stores the value of the field's kind (the other two are not used).
template <class Rec>
void SetField(const Field<Rec>& field, Rec& r, int64_t count, const std::string& text, double real) {
  switch (field.kind()) {
    case Kind::Count: r.*std::get<int64_t Rec::*>(field.member) = count; break;
    case Kind::Text: r.*std::get<std::string Rec::*>(field.member) = text; break;
    case Kind::Real: r.*std::get<double Rec::*>(field.member) = real; break;
  }
}

// Calls f(field, value) for each field of r in table order; value is an int64_t, a std::string or
// a double by the field's kind. An east-positive file lists W_LONG before E_LONG, so `order`
// ggfEastPositive swaps those two; the table order otherwise.
template <class Rec, class F>
void ForEachField(const Field<Rec> (&fields)[kRecordsPerHeader], const Rec& r, F&& f, int order = 0) {
  for (int i = 0; i < kRecordsPerHeader; ++i) {
    int k = i;
    if constexpr (std::is_same_v<Rec, TSRec>) {
      if (order == ggfEastPositive && i == kELongIndex) k = kWLongIndex;
      else if (order == ggfEastPositive && i == kWLongIndex) k = kELongIndex;
    }
    std::visit([&](auto member) { f(fields[k], r.*member); }, fields[k].member);
  }
}

}  // namespace pelorin::ntv2
