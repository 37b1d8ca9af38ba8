#pragma once
// A small sum-of-products algebra over element symbols: a signed product of symbol codes
// (`iterm`) and a signed sum of such products (`istring`), with cancellation, products, removal
// of a symbol, selection by degree, evaluation and partial derivatives. The stage synthesis holds
// a stage's transfer function in this form and matches its coefficients numerically.
//
// Storage is fixed: 11 symbols per term, 499 terms per sum, symbol codes 0..85. An operation
// that would pass a limit reports it (report_capacity_exceeded), leaves the sum as it was and
// sets the sum's `overflow` flag, which every later operation on it keeps.
//
// Single thread.

#include <cstdint>
#include <initializer_list>

#include "numeric/linear.h"

struct iterm {
    static constexpr int max_symbols = 11;
    std::int32_t count = 0;
    std::int8_t sign = 1;
    std::int8_t code[max_symbols + 1] = {};  // positions 1..count

    iterm() = default;
    // The one-symbol term [k] (the unit term for k = 0).
    static iterm symbol(int k);
    // The set (or product) of the given codes, sorted.
    static iterm of(std::initializer_list<int> codes);

    void clear() { *this = iterm(); }
    void sort();
    bool is_unit() const { return count == 1 && code[1] == 0; }
    bool is_empty() const { return count == 0; }
    // Holds code k at least once; how many times.
    int occurrences(int k) const;
    bool contains(int k) const { return occurrences(k) > 0; }
    // Same count and the same symbols position by position (the sign is not compared).
    bool same_symbols(const iterm& t) const;
    // This term times t (false, term unchanged, when the product would pass 11 symbols).
    bool multiply(const iterm& t);
    // Sign times the product of the symbols' values (the unit term: 1).
    long double value(const vectorl& values) const;
    // The partial derivative with respect to symbol k, given the term's value v.
    long double derivative(const vectorl& values, int k, long double v) const;
};

// The term values of one evaluated sum, by term position.
struct term_values {
    long double v[500];
};

struct istring {
    static constexpr int max_terms = 499;
    std::int32_t count = 0;
    std::uint8_t mark = 0;
    bool overflow = false;
    iterm term[max_terms + 1];  // positions 1..count

    istring() = default;
    istring(std::initializer_list<iterm> terms);

    void clear() { *this = istring(); }
    // Removes every pair of equal terms of opposite sign.
    void cancel();
    istring& add(const istring& b);
    istring& subtract(const istring& b);
    istring& multiply_symbol(int k);
    istring& multiply_term(const iterm& t);
    istring& multiply(const istring& b);
    // Symbol k set to zero: every term that holds it is removed.
    istring& zero_symbol(int k);
    // Keeps the terms with exactly m occurrences of the set's symbols (no cancellation).
    istring& select_degree(const iterm& set, int m);
    long double evaluate(const vectorl& values, term_values& out) const;
    long double derivative(const vectorl& values, int k, const term_values& in) const;

private:
    bool append(const iterm& t);
};

// The one-symbol sum [k].
istring sym(int k);

// The fourth-order multiple-feedback network's symbol-to-slot map (other codes map to
// themselves).
int mfb_symbol_slot(int code);

// The general Sallen-Key network with an ideal amplifier, symbols the admittances at the stage
// positions 1..8 and 23 (stage_sallen_key.cpp):
//   N = (y1 y2 + y23 YA)(y6 + y7) - y5 (y2 (y4 + y8) + y3 YA)
//   D = y7 (y2 (y1 + y8) + (y3 + y23) YA) - y2 y4 (y5 + y6),   YA = y1 + y2 + y4 + y8,
// then every term holding a symbol of `absent` dropped.
void sallen_key_network_function(const iterm& absent, istring& num, istring& den);

// The fourth-order multiple-feedback network (the three-node form of the stage's response, see
// stage_mfb_hp4.cpp): its denominator into eq[0] and its numerator into `num`, over the symbols
// of `mfb_symbol_slot`, every term holding a symbol of `absent` dropped.
void mfb_network_function(const iterm& absent, int order, istring* eq, istring& num);
