// The active circuit record: what the writer writes for a circuit, what each key does on reading,
// and that a written circuit reads back to what was written.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "file/active_record.h"
#include "file/line_grammar.h"

namespace {

using calvera::file::design_line;
using calvera::file::parse_active_key;
using calvera::file::split_design_line;
using calvera::file::start_active_record;
using calvera::file::write_active_record;

std::unique_ptr<Actcir> blank()
{
    auto a = std::make_unique<Actcir>();
    start_active_record(*a);
    return a;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

bool has_line(const std::string& text, const std::string& line)
{
    for (const std::string& l : lines_of(text))
        if (l == line) return true;
    return false;
}

bool has_key(const std::string& text, const std::string& key)
{
    for (const std::string& l : lines_of(text))
        if (l.compare(0, key.size() + 1, key + "=") == 0) return true;
    return false;
}

// Offers one line to the record of `prefix`; true when it was taken.
bool feed(Actcir& a, const std::string& prefix, const std::string& text)
{
    const std::optional<design_line> line = split_design_line(text);
    return line && parse_active_key(*line, prefix, a);
}

void read_all(Actcir& a, const std::string& prefix, const std::string& text)
{
    for (const std::string& l : lines_of(text)) feed(a, prefix, l);
    calvera::file::validate(a);
}

// ---- the writer ---------------------------------------------------------------------------------

TEST(ActiveRecordWriter, StartValuesWriteTheAlwaysLinesOnly)
{
    auto a = blank();
    std::string out;
    write_active_record(out, "Tom1act", *a);
    const std::vector<std::string> lines = lines_of(out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Tom1act=");
    EXPECT_EQ(lines[1], "Tom1actAtype=0");
    EXPECT_TRUE(has_line(out, "Tom1actnbiq=0"));
    EXPECT_TRUE(has_line(out, "Tom1acttimestamp="));
    EXPECT_TRUE(has_line(out, "Tom1actAnnote1="));
    EXPECT_TRUE(has_line(out, "Tom1actAnnote2="));
    EXPECT_FALSE(has_key(out, "Tom1actsfilvis"));
    EXPECT_FALSE(has_key(out, "Tom1actltcap"));
    EXPECT_FALSE(has_key(out, "Tom1actGn"));
    EXPECT_FALSE(has_key(out, "Tom1actcirn"));
    // casc clear: stages 0 and 1, each with its always lines.
    for (const char* s : {"0", "1"})
        for (const char* key : {"Q", "Wo", "rcon1", "Sgain", "Again", "gain", "type"})
            EXPECT_TRUE(has_key(out, std::string("Tom1act") + key + "[" + s + "]")) << key << s;
    EXPECT_FALSE(has_key(out, "Tom1actQ[2]"));
    EXPECT_FALSE(has_key(out, "Tom1actWn[0]"));
    EXPECT_FALSE(has_key(out, "Tom1actucap[0][0]"));
    EXPECT_FALSE(has_key(out, "Tom1actR[0]"));
}

TEST(ActiveRecordWriter, StagesLadderAndParts)
{
    auto a = blank();
    a->casc = 1;
    a->nbiq = 4;
    a->Gn = 3;
    a->Gx[0] = 0.5;
    a->Gx[3] = 2.0;
    a->Gx[4] = 9.0;  // beyond Gn
    a->Gxc[1] = 1.5;
    a->sfilvis = 0;
    astage& s3 = a->stages[3];
    s3.Rpres[26] = 1;
    s3.R[26] = 0.0L;     // present at 0: still written
    s3.C[5] = 7.0L;      // absent: nothing
    s3.Rfpres[2] = 1;    // present at exactly 1
    s3.iRpos[9] = -1;    // without an element
    s3.Crnew[26] = std::numeric_limits<long double>::quiet_NaN();
    s3.pos = -2;
    s3.ucap[3] = 4.7e-9;
    std::string out;
    write_active_record(out, "Leapact", *a);
    EXPECT_TRUE(has_key(out, "LeapactQ[4]"));
    EXPECT_FALSE(has_key(out, "LeapactQ[5]"));
    EXPECT_TRUE(has_line(out, "LeapactGn=3"));
    EXPECT_TRUE(has_key(out, "Leapactcirn"));
    EXPECT_TRUE(has_key(out, "LeapactGx[0]"));
    EXPECT_TRUE(has_key(out, "LeapactGx[3]"));
    EXPECT_FALSE(has_key(out, "LeapactGx[4]"));
    EXPECT_FALSE(has_key(out, "LeapactGx[1]"));
    EXPECT_LT(out.find("LeapactGx[3]"), out.find("LeapactGxc[1]"));
    EXPECT_TRUE(has_line(out, "Leapactsfilvis=0"));
    EXPECT_TRUE(has_line(out, "LeapactR[326]=0"));
    EXPECT_TRUE(has_key(out, "LeapactCrnew[326]"));  // a NaN is written
    EXPECT_FALSE(has_key(out, "LeapactC[305]"));
    EXPECT_TRUE(has_line(out, "LeapactRf[302]=1"));
    EXPECT_TRUE(has_line(out, "LeapactiRpos[309]=-1"));
    EXPECT_FALSE(has_key(out, "Leapactpos[3]"));
    EXPECT_TRUE(has_key(out, "Leapactucap[3][3]"));
    EXPECT_FALSE(has_key(out, "Leapactucap[2][3]"));
}

// ---- the reader ---------------------------------------------------------------------------------

TEST(ActiveRecordReader, KeysFillTheirFieldsAndNothingElse)
{
    auto work = blank();
    auto def = blank();
    const auto offer = [&](const std::string& line) {
        feed(*work, "Akeract", line);
        feed(*def, "Akeract_def", line);
    };
    offer("AkeractR[305]=2.2e3");
    EXPECT_EQ(work->stages[3].R[5], 2200.0L);
    EXPECT_EQ(work->stages[3].Rpres[5], 1);
    EXPECT_EQ(def->stages[3].Rpres[5], 0);
    offer("Akeract_defC[305]=1e-9");
    EXPECT_EQ(def->stages[3].Cpres[5], 1);
    EXPECT_EQ(work->stages[3].Cpres[5], 0);

    const auto reference = blank();
    const auto unchanged = [&](const char* what) { EXPECT_TRUE(*work == *reference) << what; };
    auto fresh = [&] { start_active_record(*work); };
    fresh();
    offer("AkeractR[127]=5");
    unchanged("position 27");
    offer("AkeractR[10400]=5");
    unchanged("stage 104");
    offer("AkeractAop=5");
    unchanged("Aop without an index");
    offer("AkeractAop[104]=5");
    unchanged("Aop of stage 104");
    offer("Akeractucap[6][7]=5");
    unchanged("ucap 6");
    offer("Akeractucap[7]=5");
    unchanged("ucap with one index");
    offer("AkeractGx[52]=5");
    unchanged("Gx 52");
    offer("AkeractErsel=3");
    unchanged("Ersel");

    offer("AkeractR[2]=0");
    EXPECT_EQ(work->stages[0].R[2], 0.0L);
    EXPECT_EQ(work->stages[0].Rpres[2], 1);
    offer("AkeractAop[0]=3e5");
    EXPECT_EQ(work->stages[0].Aop, 3e5L);
    offer("Akeractucap[2][7]=1e-12");
    EXPECT_EQ(work->stages[7].ucap[2], 1e-12);
    offer("Akeractstsiz[1]=2.5e-3");
    EXPECT_EQ(work->stages[1].stsiz, 0.0025L);
    offer("AkeractGx[51]=0.75");
    EXPECT_EQ(work->Gx[51], 0.75);
    offer("AkeractCr[3]=1.5");
    offer("AkeractCrnew[3]=2.5");
    EXPECT_EQ(work->stages[0].Crnew[3], 2.5L);
    offer("AkeractLAmp=1");
    EXPECT_EQ(work->LAmp, 1);
    EXPECT_EQ(work->stages[2].lAmp, 0);
    offer("AkeractlAmp[2]=1");
    EXPECT_EQ(work->stages[2].lAmp, 1);
    offer("Akeractzoom=1");
    EXPECT_EQ(work->param.zoom, 1);
    offer("Akeractpzoom=0");
    EXPECT_EQ(work->param.zoom, 0);
    offer("Akeractbilin=1");
    EXPECT_EQ(work->param.bilin, 1);
    offer("Akeractlmincap=1");
    EXPECT_EQ(work->lmincap, 1);
    offer("Akeractsttyp[4]=-3");
    EXPECT_EQ(work->stages[4].sttyp, -3);
    // An 80-bit value comes back whole.
    offer("AkeractQ[1]=0.70710678118654752440");
    EXPECT_EQ(work->stages[1].Q, 0.70710678118654752440L);

    // Texts: cut to the field on a character boundary, "%" and "=" kept.
    offer("AkeractAnnote1=" + std::string(200, 'x'));
    EXPECT_EQ(std::string(work->Annote1), std::string(149, 'x'));
    offer("AkeractAnnote1=" + std::string(148, 'x') + "\xc3\xa9");
    EXPECT_EQ(std::string(work->Annote1), std::string(148, 'x'));
    offer("AkeractAnnote2=gain = 2 % over");
    EXPECT_EQ(std::string(work->Annote2), "gain = 2 % over");
    offer("Akeracttimestamp=" + std::string(60, '7'));
    EXPECT_EQ(std::string(work->timestamp).size(), 39u);
}

TEST(ActiveRecordReader, CountsFromAFileAreBroughtIntoRange)
{
    auto a = blank();
    read_all(*a, "Tom1act", "Tom1actnbiq=500\nTom1actGn=80\nTom1actnall=-4\nTom1actnVout=900\n");
    EXPECT_EQ(a->nbiq, 102);
    EXPECT_EQ(a->Gn, 51);
    EXPECT_EQ(a->nall, 0);
    EXPECT_EQ(a->nVout, 103);
}

// ---- the round trip -------------------------------------------------------------------------------

TEST(ActiveRecord, AWrittenCircuitReadsBackAndWritesTheSameBytes)
{
    auto a = blank();
    a->Atype = 8;
    a->lfdnr = 1;
    a->lcrosstub = 1;
    a->nbiq = 5;
    a->nall = 1;
    a->nVout = 5;
    a->LAmp = 1;
    a->Gn = 4;
    a->cirn = 4;
    a->rg = 50.0;
    a->rl = 1e15 * 50.0;
    for (int i = 0; i <= 4; ++i) a->Gx[i] = 0.1 * (i + 1) / 3.0;
    a->param.norder = 7;
    a->param.cutfr = 6.283185307179586e9;
    a->param.lopas = 1;
    std::snprintf(a->Annote1, sizeof a->Annote1, "%s", "note = with \xc3\xa9");
    std::snprintf(a->timestamp, sizeof a->timestamp, "%s", "Fri Dec 18 07:49:07 2026");
    for (int s = 0; s <= 6; ++s) {
        astage& st = a->stages[s];
        st.type = s % 13;
        st.Q = s == 2 ? 0.0L : 1.0L / 3.0L + s;
        st.Wo = 6.283185307179586476925e9L / (s + 1);
        st.Wn = s == 4 ? 2.0L / 7.0L : -1.0L;
        st.gain = -1.0L / 7.0L;
        st.rcon1 = 1e4L / 3.0L;
        st.stori = static_cast<std::int8_t>(-s);
        st.stsiz = 1.0L / 9.0L;
        st.stpassiz = s;
        st.lAmp = s == 1;
        st.Aop = 2e5L;
        st.ucap[s % 6] = 1e-9 * (s + 1);
        for (int p = 0; p < astage::elements; p += 5) {
            st.Rpres[p] = 1;
            st.R[p] = 1e3L / (p + 3);
            st.Cpres[p + 1] = 1;
            st.C[p + 1] = 1e-9L / (p + 7);
            st.Qc[p + 1] = 80.0L;
            st.Rfpres[p] = p % 2;
            st.Cfpres[p] = 1;  // Cf at its start value 1.0
        }
    }
    std::string first;
    write_active_record(first, "FDNRact_def", *a);
    // Every line but the opening one is a key of the record.
    for (const std::string& l : lines_of(first)) {
        if (l == "FDNRact_def=") continue;
        auto scratch = blank();
        EXPECT_TRUE(feed(*scratch, "FDNRact_def", l)) << l;
    }
    auto b = blank();
    read_all(*b, "FDNRact_def", first);
    std::string second;
    write_active_record(second, "FDNRact_def", *b);
    EXPECT_EQ(first, second);
    EXPECT_EQ(b->stages[2].Q, 0.0L);
    EXPECT_EQ(b->stages[3].Wo, a->stages[3].Wo);
    EXPECT_EQ(b->stages[4].Wn, a->stages[4].Wn);
    EXPECT_EQ(b->stages[5].R[10], a->stages[5].R[10]);
    EXPECT_EQ(b->stages[5].Cfpres[10], 1);
    EXPECT_EQ(b->stages[5].Cf[10], 1.0L);
    EXPECT_EQ(b->stages[1].Aop, 2e5L);
    EXPECT_EQ(std::string(b->Annote1), std::string(a->Annote1));
    EXPECT_EQ(b->rl, a->rl);
    EXPECT_EQ(b->param.cutfr, a->param.cutfr);
    // Another prefix reads none of it.
    auto c = blank();
    read_all(*c, "FDNRact", first);
    EXPECT_EQ(c->nbiq, 0);
    EXPECT_EQ(c->stages[5].Rpres[10], 0);
}

}  // namespace
