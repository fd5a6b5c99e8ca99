// Reads tests/data/estimation/reference_fits.txt (made by tests/reference/make_estimation_reference.py):
// common-point sets with the model to fit and an independent least-squares solution of each.
#pragma once

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pelorin::testing {

struct TReferenceParameter {
  std::string name, unit;
  long double value = 0, sigma = 0;
};

struct TReferencePoint {
  std::string name;
  bool used = true;
  std::array<long double, 3> residual{}, redundancy{}, w{};
  long double figure = 0;
  bool flagged = false;
};

struct TReferenceSet {
  std::string name, model, vertical;  // vertical: none, shift, plane, or "-" for the geocentric models
  std::vector<std::string> off;
  std::string planted;             // the point a blunder was planted in, or "-"
  std::vector<std::string> pairs;  // "P1 s1 s2 s3 d1 d2 d3", as a file of pairs holds them
  long double sigma0 = 0;
  int dof = 0;
  // The correlation of every two parameters: names and value.
  struct TCorrelation {
    std::string a, b;
    long double r = 0;
  };
  std::vector<TCorrelation> correlations;
  std::vector<TReferenceParameter> parameters;
  std::vector<TReferencePoint> points;
  std::string blunder;  // "-" for none
  bool Geocentric() const { return vertical == "-"; }
};

inline long double ReadReal(std::istream& in) {
  std::string word;
  in >> word;
  if (word == "nan") return std::nanl("");
  return std::strtold(word.c_str(), nullptr);
}

inline std::vector<TReferenceSet> ReadReferenceSets(const std::string& path) {
  std::vector<TReferenceSet> sets;
  std::ifstream file(path);
  std::string line;
  TReferenceSet set;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == ';') continue;
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "set") {
      set = TReferenceSet{};
      in >> set.name;
    } else if (key == "model") {
      in >> set.model;
    } else if (key == "vertical") {
      in >> set.vertical;
    } else if (key == "off") {
      for (std::string name; in >> name;) set.off.push_back(name);
    } else if (key == "planted") {
      in >> set.planted;
    } else if (key == "pair") {
      set.pairs.push_back(line.substr(5));
    } else if (key == "sigma0") {
      set.sigma0 = ReadReal(in);
    } else if (key == "dof") {
      in >> set.dof;
    } else if (key == "correlation") {
      TReferenceSet::TCorrelation c;
      in >> c.a >> c.b;
      c.r = ReadReal(in);
      set.correlations.push_back(c);
    } else if (key == "param") {
      TReferenceParameter p;
      in >> p.name;
      p.value = ReadReal(in);
      p.sigma = ReadReal(in);
      in >> p.unit;
      set.parameters.push_back(p);
    } else if (key == "point") {
      TReferencePoint p;
      int used = 0, flagged = 0;
      in >> p.name >> used;
      p.used = used != 0;
      for (auto* field : {&p.residual, &p.redundancy, &p.w})
        for (auto& v : *field) v = ReadReal(in);
      p.figure = ReadReal(in);
      in >> flagged;
      p.flagged = flagged != 0;
      set.points.push_back(p);
    } else if (key == "blunder") {
      in >> set.blunder;
    } else if (key == "end") {
      sets.push_back(set);
    }
  }
  return sets;
}

}  // namespace pelorin::testing
