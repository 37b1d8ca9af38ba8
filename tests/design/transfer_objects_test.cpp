// The transfer-function objects of the design state: every family starts empty, the reset
// empties it from one cleared template and leaves the work objects alone, and the result
// invalidation that closes the reset marks the stored results stale.
#include "design/design_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design_test_support.h"

namespace {

using namespace design_test;

// Pairs a program-wide object with the name printed when a check on it fails. The pointer owns
// nothing; writing through it changes the object that the reset works on.
struct NamedFunction {
    const char* name;
    poly2l* f;
};

// A function added here is covered by both the reset test and the stale test. The latter expects
// its val to be cleared unless it is excluded there by this very name string.
std::vector<NamedFunction> rational_functions()
{
    return {{"ks", &ks},           {"gsproto", &gsproto}, {"gsproto_cir", &gsproto_cir},
            {"gs", &gs},           {"ro", &ro},           {"zs", &zs},
            {"zsynth", &zsynth},   {"roproto", &roproto}, {"gslcl", &gslcl},
            {"gz", &gz},           {"gzdef", &gzdef},     {"gzlcl", &gzlcl}};
}

struct NamedForm {
    const char* name;
    polyml* m;
};

// Every sectioned form the reset empties (all but the work form).
std::vector<NamedForm> sectioned_forms()
{
    return {{"gsmlcl", &gsmlcl},       {"gsmslcl", &gsmslcl},     {"gsmplcl", &gsmplcl},
            {"gzmlcl", &gzmlcl},       {"gzmplcl", &gzmplcl},     {"gzmslcl", &gzmslcl},
            {"gsms", &gsms},           {"gsmp", &gsmp},           {"gzms", &gzms},
            {"gzmp", &gzmp},           {"gzmpdef", &gzmpdef},     {"gzmsdef", &gzmsdef},
            {"empty_sections", &empty_sections}, {"robiq", &robiq}, {"gsprotom", &gsprotom},
            {"gsprotomp", &gsprotomp}, {"gsprotoms", &gsprotoms}};
}

struct NamedRoots {
    const char* name;
    rootl* r;
};

std::vector<NamedRoots> zero_sets()
{
    return {{"gprzero", &gprzero},
            {"synth_zeros", &synth_zeros},
            {"allzero", &allzero},
            {"gsallzero", &gsallzero},
            {"factor_roots", &factor_roots}};
}

struct NamedList {
    const char* name;
    polyl* p;
};

std::vector<NamedList> zero_lists()
{
    return {{"zeros", &zeros}, {"zeross", &zeross}, {"saved_zeros", &saved_zeros},
            {"zerosraw", &zerosraw}};
}

// A filled function: something in every field.
void fill(poly2l& f, int seed)
{
    // The values matter only in being different from the cleared ones, for example sigdig 9
    // against 4 and zoom 1 against 0, so that a field the reset misses can be told apart.
    f.val = 1;
    f.num = polyl(3, 1.5L + seed);
    f.den = polyl(4, 2.5L);
    std::strcpy(f.caption, "caption");
    f.sigdig = 9;
    f.spare = 2;
    f.zoom = 1;
    f.param.norder = 7;
    f.param.prl = 3;
    std::strcpy(f.timestamp, "stamp");
    f.mark.x = 4;
    f.flag = 1;
    std::strcpy(f.name1, "n1");
    std::strcpy(f.name2, "n2");
}

void fill(polyml& m)
{
    m.npol = 3;
    m.val = 1;
    m.repr = 1;
    m.sumvsprod = 1;
    m.nopar = 1;
    m.k = 5;
    m.Q[2] = 0.7L;
    m.womid[203] = 2;
    // The whole num is replaced first and its element set afterwards; the other way round the
    // assignment would wipe the element.
    m.section[1].num = polysl(2);
    m.section[1].num.co[2] = 1;
    // Overwrites the 1 that a cleared form holds in this place, which the reset test reads back.
    m.section[0].den.co[0] = 3;
    // Calls the overload for a single function, so the nested one gets zoom 1, the value the
    // work-object test looks for.
    fill(m.meml[1], 1);
}

void fill(rootl& r)
{
    r.or = 2;
    r.val = 1;
    // A conjugate pair, -1+i and -1-i, in slots 1 and 2.
    r.root[1] = complexl(-1, 1);
    r.root[2] = complexl(-1, -1);
    r.iseq[3] = 4;
}

// The tests change program-wide objects, so the fixture resets them both before and after each
// test.
class TransferObjects : public testing::Test {
protected:
    void SetUp() override
    {
        display_defaults = builtin_display_defaults();
        // Must come before the reset: while design_busy is set the closing invalidation does
        // nothing, and gslcl would not get its frequency scale of 1.
        design_busy = 0;
        reset_design_data();
    }
    void TearDown() override
    {
        // InvalidationDoesNothingWhileBusy ends with the flag still set, so it is cleared here
        // before the reset.
        design_busy = 0;
        reset_design_data();
    }
};

TEST_F(TransferObjects, ResetEmptiesEveryFamilyFromItsTemplate)
{
    int seed = 0;
    for (const auto& f : rational_functions()) {
        // The seed gives each function its own numerator value: ks gets 1.5, gsproto 2.5,
        // gsproto_cir 3.5 and so on down the list.
        fill(*f.f, seed++);
    }
    for (const auto& m : sectioned_forms()) {
        fill(*m.m);
    }
    for (const auto& r : zero_sets()) {
        fill(*r.r);
    }
    for (const auto& z : zero_lists()) {
        z.p->or = 2;
        z.p->co[1] = 0.5L;
        z.p->co[51] = 1.5L;
    }
    precise_work = precise(3.25L);
    poly2p_work.val = 1;
    poly2p_work.num = polyp(precise(2.0L));
    poly2p_work.sigdig = 7;
    poly2p_work.param.norder = 3;
    std::strcpy(poly2p_work.caption, "work");
    scratch_matrix.n = 4;
    scratch_matrix.valid = 1;
    scratch_matrix.e[85][85] = 2;

    reset_design_data();

    // Every function equals a freshly cleared one; the closing invalidation then gives the
    // continuous window copy its frequency scale 1.
    const auto cleared_function = std::make_unique<poly2l>();
    const auto window_copy = std::make_unique<poly2l>();
    window_copy->param.freqscale = 1.0;
    for (const auto& f : rational_functions()) {
        // The choice is made by address: gslcl alone is compared with the copy whose freqscale is
        // 1.
        const poly2l& expected = f.f == &gslcl ? *window_copy : *cleared_function;
        EXPECT_TRUE(same_function(*f.f, expected)) << f.name;
        // These literal checks pin the cleared values themselves. The comparison above would still
        // pass if the constructor and the reset changed together.
        EXPECT_EQ(f.f->zoom, 0) << f.name;
        EXPECT_EQ(f.f->sigdig, 4) << f.name;
        EXPECT_EQ(f.f->num.or, 0) << f.name;
        EXPECT_EQ(f.f->den.or, 0) << f.name;
    }
    const auto cleared_form = std::make_unique<polyml>();
    for (const auto& m : sectioned_forms()) {
        EXPECT_TRUE(same_sections(*m.m, *cleared_form)) << m.name;
        EXPECT_EQ(m.m->npol, 0) << m.name;
        // A cleared section is the ratio 1/1, not 0/0, so both leading coefficients are checked
        // against 1.
        EXPECT_EQ(m.m->section[0].num.co[0], 1) << m.name;
        EXPECT_EQ(m.m->section[0].den.co[0], 1) << m.name;
    }
    const auto cleared_roots = std::make_unique<rootl>();
    for (const auto& r : zero_sets()) {
        EXPECT_TRUE(same_roots(*r.r, *cleared_roots)) << r.name;
    }
    for (const auto& z : zero_lists()) {
        EXPECT_TRUE(same_poly(*z.p, polyl())) << z.name;
    }
    EXPECT_TRUE(precise_work == precise());
    EXPECT_EQ(poly2p_work.val, 0);
    EXPECT_EQ(poly2p_work.num.or, 0);
    EXPECT_TRUE(poly2p_work.num.co[0] == precise());
    EXPECT_EQ(poly2p_work.sigdig, 4);
    EXPECT_TRUE(poly2p_work.param == param());
    EXPECT_EQ(poly2p_work.caption[0], 0);
    EXPECT_TRUE(same_matrix(scratch_matrix, matrixl()));
}

TEST_F(TransferObjects, WorkObjectsKeepTheirContents)
{
    proto_work.or = 2;
    proto_work.co[2] = 7;
    fill(section_work);
    invert_work.n = 3;
    invert_work.e[1][1] = complexl(1, 0);

    reset_design_data();

    EXPECT_EQ(proto_work.or, 2);
    EXPECT_EQ(proto_work.co[2], 7);
    EXPECT_EQ(section_work.npol, 3);
    EXPECT_EQ(section_work.Q[2], 0.7L);
    EXPECT_EQ(section_work.meml[1].zoom, 1);
    EXPECT_EQ(invert_work.n, 3);
    EXPECT_EQ(invert_work.e[1][1], complexl(1, 0));

    // The reset in TearDown leaves these three objects alone, so the test has to clear them or
    // their contents would reach later tests. The checks above are EXPECT and not ASSERT, so a
    // failing one does not skip this.
    proto_work = polyl();
    section_work.clear();
    invert_work.clear();
}

TEST_F(TransferObjects, LongPolynomialsAreEmptiedButKeepTheirSamples)
{
    gzfir.or = 300;
    gzfir.val = 1;
    gzfir.co[300] = 0.25L;
    Rdata.or = 5000;
    Rdata.val = 1;
    Rdata.co[5000] = -1;
    Rdata.param.tn = 0.1;

    reset_design_data();

    // For these two objects the reset zeroes or and val but does not touch co or param:
    // Rdata.co[5000] is still -1 and param.tn still 0.1. Code that runs after a reset must not
    // count on finding zeros there.
    EXPECT_EQ(gzfir.or, 0);
    EXPECT_EQ(gzfir.val, 0);
    EXPECT_EQ(gzfir.co[300], 0.25L);
    EXPECT_EQ(Rdata.or, 0);
    EXPECT_EQ(Rdata.val, 0);
    EXPECT_EQ(Rdata.co[5000], -1);
    EXPECT_EQ(Rdata.param.tn, 0.1);

    // Assigning a fresh object is what removes the samples, since the fixture's reset would keep
    // them.
    gzfir = polyL();
    Rdata = polyL();
}

TEST_F(TransferObjects, ClosingInvalidationMarksResultsStale)
{
    // The reset ran its closing invalidation: the continuous window copy has its frequency
    // scale, every other param block its defaults.
    EXPECT_EQ(gslcl.param.freqscale, 1.0);
    EXPECT_EQ(gzlcl.param.freqscale, param().freqscale);
    EXPECT_EQ(gslcl.param.prl, 0.0);
    EXPECT_EQ(gzlcl.param.prg, 0.0);

    // Everything is first marked 1, so a 0 found after the call was written by mark_design_stale.
    for (const auto& f : rational_functions()) {
        f.f->val = 1;
    }
    robiq.val = 1;
    gsprotom.meml[1].val = 1;
    gsprotom.val = 1;
    // Both fields are set because only repr is to be cleared in these four forms; val has to stay
    // 1.
    for (polyml* m : {&gsms, &gsmp, &gzms, &gzmp}) {
        m->repr = 1;
        m->val = 1;
    }
    gprzero.val = 1;
    // Treated the opposite way to gprzero: allzero loses or and keeps val, while gprzero loses
    // val.
    allzero.or = 3;
    allzero.val = 1;
    scratch_matrix.valid = 1;
    gslcl.param.freqscale = 3;
    auto_update = 1;

    mark_design_stale();

    for (const auto& f : rational_functions()) {
        // Eight of the twelve functions are marked stale and these four keep their val. The
        // conversion to std::string makes this a comparison of text; on plain const char* it would
        // compare pointers.
        const bool marked = std::string(f.name) != "zsynth" && std::string(f.name) != "gz" &&
                            std::string(f.name) != "gzdef" && std::string(f.name) != "gzlcl";
        EXPECT_EQ(f.f->val, marked ? 0 : 1) << f.name;
    }
    EXPECT_EQ(robiq.val, 0);
    // Only the member function inside gsprotom goes stale; the val of the form itself stays 1.
    EXPECT_EQ(gsprotom.meml[1].val, 0);
    EXPECT_EQ(gsprotom.val, 1);
    for (polyml* m : {&gsms, &gsmp, &gzms, &gzmp}) {
        EXPECT_EQ(m->repr, 0);
        EXPECT_EQ(m->val, 1);
    }
    EXPECT_EQ(gprzero.val, 0);
    EXPECT_EQ(allzero.or, 0);
    EXPECT_EQ(allzero.val, 1);
    EXPECT_EQ(scratch_matrix.valid, 0);
    EXPECT_EQ(gslcl.param.freqscale, 1.0);
    EXPECT_EQ(auto_update, 1);  // saved and restored around the work
    // Put back by hand, because the fixture does not assign auto_update itself.
    auto_update = 0;
}

TEST_F(TransferObjects, InvalidationDoesNothingWhileBusy)
{
    gs.val = 1;
    // Any value other than 1 will do, since 1 is what an invalidation that ran would write here.
    gslcl.param.freqscale = 3;
    design_busy = 1;
    mark_design_stale();
    EXPECT_EQ(gs.val, 1);
    EXPECT_EQ(gslcl.param.freqscale, 3);

    // The reset itself still empties everything; only its closing calls do nothing.
    reset_design_data();
    EXPECT_EQ(gs.val, 0);
    // The default shows that the reset cleared the block and that no invalidation followed to set
    // the scale.
    EXPECT_EQ(gslcl.param.freqscale, param().freqscale);
}

}  // namespace
