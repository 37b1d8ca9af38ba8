// Start values, resets and copies of the active circuit records.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "active/records.h"
#include "design/option_blocks.h"

namespace {

// A field check: every entry of the field holds its start value.
struct field_case {
    std::string name;
    std::function<bool(const astage&)> holds;
};

template <class T, std::size_t N, class V>
bool all_equal(const T (&table)[N], V value)
{
    for (const T& x : table)
        if (x != static_cast<T>(value)) return false;
    return true;
}

#define TABLE(field, value) field_case{#field, [](const astage& s) { return all_equal(s.field, value); }}
#define VALUE(field, value) field_case{#field, [](const astage& s) { return s.field == (value); }}

std::vector<field_case> stage_start_values()
{
    return {TABLE(R, 1.0L), TABLE(C, 1.0L), TABLE(Cf, 1.0L), TABLE(Rf, 1.0L), TABLE(Crnew, 0.0L),
            TABLE(Crnewf, 0.0L), TABLE(Qc, 0.0L), TABLE(Rq, 0.0L), TABLE(Rs, 0.0L), TABLE(Rp, 0.0L),
            TABLE(Qcf, 0.0L), TABLE(Rqf, 0.0L), TABLE(Rsf, 0.0L), TABLE(Rpf, 0.0L), VALUE(Wo, 1.0L),
            VALUE(Wn, -1.0L), VALUE(Q, 1.0L), VALUE(Qn, 0.0L), VALUE(Wolo, 0.0L), VALUE(Qlo, 0.0L),
            VALUE(Womid, 0.0L), VALUE(Sgain, 1.0L), VALUE(K6rat, 0.0L), VALUE(K8rat, 0.0L),
            VALUE(gain, 1.0L), VALUE(rcon1, 1.0L), VALUE(BTalt, 0), VALUE(ntwin, 0), VALUE(type, 0),
            TABLE(Rmark, 0), TABLE(Cmark, 0), TABLE(Rfmark, 0), TABLE(Cfmark, 0), VALUE(Aop, 0.0L),
            VALUE(Bwp, 0.0L), VALUE(Sl, 0.0L), VALUE(Cl, 0.0L), VALUE(Rop, 0.0L), VALUE(Rip, 0.0L),
            VALUE(Cip, 0.0L), VALUE(Lip, 0.0L), VALUE(lAop, 0), VALUE(lBwp, 0), VALUE(lRop, 0),
            VALUE(lRip, 0), VALUE(lCip, 0), VALUE(lLip, 0), VALUE(lCrstage, 0), VALUE(pos, 0),
            VALUE(pos2, 0), VALUE(posorg, 0), VALUE(lbpsec, 0), TABLE(Rpres, 0), TABLE(Cpres, 0),
            TABLE(Rfpres, 0), TABLE(Cfpres, 0), TABLE(Rhit_x, -1000000), TABLE(Rhit_y, -1000000),
            TABLE(reserved_table1, 0), TABLE(reserved_table2, 0), TABLE(mR, 0), TABLE(mC, 0),
            TABLE(iRpos, 0), TABLE(Rhit_horiz, 4), TABLE(Chit_horiz, 4), TABLE(Rnum, -1),
            TABLE(Cnum, -1), TABLE(reserved_table3, 0), TABLE(reserved_table4, 0), VALUE(captype, 0),
            TABLE(stage_mark, 0), VALUE(Again, 1.0L), TABLE(changed, 0), TABLE(reserved_flag, 0),
            VALUE(lunstab, 0), TABLE(ucap, -1.0), VALUE(lodd, 0), VALUE(stsiz, 0.0L), VALUE(sttc, 0.0L),
            VALUE(sttl, 0.0L), VALUE(stpassiz, 0.0L), TABLE(Rtol, 0.0L), TABLE(Ctol, 0.0L),
            VALUE(stori, 0), VALUE(sttyp, 0), VALUE(ileap, 0), VALUE(ljoin, 0), VALUE(ipas, 0),
            field_case{"opamp", [](const astage& s) {
                           for (const OpAmp& op : s.opamp)
                               if (!(op == OpAmp())) return false;
                           return true;
                       }}};
}

// Every field of a stage set away from its start value.
void scribble(astage& s)
{
    std::memset(static_cast<void*>(&s), 0x5a, sizeof s);
}

TEST(ActiveRecords, OpAmpStartValues)
{
    const OpAmp op;
    EXPECT_EQ(op.Aop, 0.0L);
    EXPECT_EQ(op.Bwp, 0.0L);
    EXPECT_EQ(op.Rop, 0.0L);
    EXPECT_EQ(op.Rip, 0.0L);
    EXPECT_EQ(op.Cip, 0.0L);
    EXPECT_EQ(op.reserved_flag[0], 0);
    EXPECT_EQ(op.reserved_flag[1], 0);
    EXPECT_EQ(op.lRop, 0);
    EXPECT_EQ(op.lRip, 0);
    EXPECT_EQ(op.lCip, 0);
    EXPECT_EQ(op.lBwp, 1);
    EXPECT_EQ(op.hit_x, -1000000);
    EXPECT_EQ(op.hit_y, -1000000);
}

TEST(ActiveRecords, StageStartValuesAndWhatItsResetKeeps)
{
    auto fresh = std::make_unique<astage>();
    for (const field_case& f : stage_start_values()) EXPECT_TRUE(f.holds(*fresh)) << "new stage: " << f.name;
    EXPECT_EQ(fresh->lAmp, 0);
    EXPECT_TRUE(all_equal(fresh->Chit_x, -1000000));
    EXPECT_TRUE(all_equal(fresh->Chit_y, -1000000));

    auto s = std::make_unique<astage>();
    scribble(*s);
    s->lAmp = 1;
    for (int i = 0; i < astage::elements; ++i) {
        s->Chit_x[i] = 10 + i;
        s->Chit_y[i] = 50 + i;
    }
    s->clear();
    for (const field_case& f : stage_start_values()) EXPECT_TRUE(f.holds(*s)) << "reset stage: " << f.name;
    EXPECT_EQ(s->lAmp, 1);
    for (int i = 0; i < astage::elements; ++i) {
        EXPECT_EQ(s->Chit_x[i], 10 + i);
        EXPECT_EQ(s->Chit_y[i], 50 + i);
    }
}

TEST(ActiveRecords, FreshStageCountsNoPartAndHasNoZeroPair)
{
    auto s = std::make_unique<astage>();
    s->number_parts();
    EXPECT_TRUE(all_equal(s->Rnum, -1));
    EXPECT_TRUE(all_equal(s->Cnum, -1));
    EXPECT_EQ(s->Wn, -1.0L);
}

TEST(ActiveRecords, CircuitStartValuesAndWhatItsResetKeeps)
{
    auto a = std::make_unique<Actcir>();
    EXPECT_EQ(a->lfdnr, 0);
    a->nbiq = 7;
    a->textsize = a->nall = a->part_size = a->layoutw = a->Atype = a->icomp = a->ifdhilo = 3;
    a->reserved_int[2] = a->reserved_int2 = 9;
    a->hit_index[1] = a->sel_r_stage = a->sel_r_index = a->sel_c_stage = a->sel_c_index = 2;
    a->selected_stage = a->nVout = 4;
    a->casc = a->val = a->leap = a->leapb = a->lswitch = a->lshowres = a->lM = a->LAmp = a->lmincap = 1;
    a->lValt = a->reserved_flag = a->addsum = a->lsecrun = a->lorg = a->notopcap = a->lRdist = a->lCloss = 1;
    a->work_flag[5] = a->leapminop = a->leapalt = a->reserved_flag2 = a->lcrosstub = 1;
    a->ltcap = a->sfilvis = 0;
    std::strcpy(a->timestamp, "Thu Dec 17 20:00:00 2026");
    std::strcpy(a->Annote1, "first");
    std::strcpy(a->Annote2, "second");
    a->Gx[51] = a->Gxc[3] = a->Gxl[0] = 2.5;
    a->rg = a->rl = 50;
    a->Gn = a->cirn = 5;
    a->param.norder = 9;
    a->stages[103].type = stage_gic;
    a->stages[103].lAmp = 1;
    // Kept by the reset.
    a->lfdnr = 1;
    a->plot.x = 11;
    a->copy.start_x = 12;
    a->discretes.medium_kind = 3;

    a->clear();
    auto fresh = std::make_unique<Actcir>();
    EXPECT_EQ(a->lfdnr, 1);
    EXPECT_EQ(a->plot.x, 11);
    EXPECT_EQ(a->copy.start_x, 12);
    EXPECT_EQ(a->discretes.medium_kind, 3);
    EXPECT_EQ(a->stages[103].lAmp, 1) << "a stage reset keeps lAmp";
    a->lfdnr = fresh->lfdnr;
    a->plot = fresh->plot;
    a->copy = fresh->copy;
    a->discretes = fresh->discretes;
    a->stages[103].lAmp = 0;
    EXPECT_TRUE(*a == *fresh) << "every other field back to its start value";

    EXPECT_EQ(fresh->nbiq, 0);
    EXPECT_EQ(fresh->hit_index[0], -1);
    EXPECT_EQ(fresh->sel_r_stage, -1);
    EXPECT_EQ(fresh->sel_c_index, -1);
    EXPECT_EQ(fresh->ltcap, 1);
    EXPECT_EQ(fresh->sfilvis, 1);
    EXPECT_EQ(fresh->rg, 1.0);
    EXPECT_EQ(fresh->rl, 1.0);
    EXPECT_EQ(fresh->Annote1[0], '\0');
    EXPECT_TRUE(fresh->param == ::param());
    EXPECT_TRUE(all_equal(fresh->Gx, 0.0));
}

TEST(ActiveRecords, CopiesCompareEqualAndDifferencesShow)
{
    auto a = std::make_unique<Actcir>();
    a->nbiq = 3;
    a->stages[2].R[5] = 4.7e3L;
    a->stages[2].Rpres[5] = 1;
    a->stages[3].opamp[4].Aop = 2e5L;
    std::strcpy(a->Annote2, "kept copy");
    auto b = std::make_unique<Actcir>(*a);
    EXPECT_TRUE(*b == *a);
    auto c = std::make_unique<Actcir>();
    *c = *a;
    EXPECT_TRUE(*c == *a);
    c->stages[3].opamp[4].Aop = 1e5L;
    EXPECT_FALSE(*c == *a);
}

TEST(ActiveRecords, SizesAndTable)
{
    // Recorded so that a change of the layout is a conscious one.
    EXPECT_EQ(sizeof(OpAmp), 96u);
    EXPECT_EQ(sizeof(astage), 9136u);
    EXPECT_EQ(sizeof(Actcir), 953648u);
    EXPECT_EQ(Actcir::stage_capacity, 104);
    EXPECT_EQ(Actcir::max_stage, 103);
    EXPECT_EQ(Actcir::positions, 52);
    EXPECT_EQ(astage::elements, 27);
}

TEST(ActiveRecords, OptionBlockResetClearsAllSix)
{
    act_init block;
    block.sigdig = block.ipart = block.icap = block.icomp = 5;
    block.zoom = block.ldispres = 1;
    block.clear();
    EXPECT_TRUE(block == act_init{});
    EXPECT_EQ(block.sigdig, 0);
    EXPECT_EQ(block.zoom, 0);
}

}  // namespace
