// The document host: each piece of work leaves the project file and a netlist per schematic;
// the project is read at the first connection and again when the file changed on disk, and it
// follows the host's folder; a file that does not read connects no host and stays as it was;
// failures and findings are told.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "element_test_support.h"
#include "host/canonical_text.h"
#include "host/document_host.h"
#include "host/document_text.h"
#include "host/element_frame.h"
#include "numeric/notice.h"

namespace calvera::host {
namespace {

namespace fs = std::filesystem;
using testing::make_request;
using testing::unrounded_design;

// A private folder of this test, removed with what the test put in it.
class scratch_folder {
public:
    scratch_folder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/calvera-document-host-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~scratch_folder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// One piece of work: a schematic with port 1, a shunt capacitor of the given value text or
// number and port 2, all handles released at the end.
void export_filter(document_host& h, const std::string& name, const std::string& value_text = {}) {
    const param design = unrounded_design();
    host_export.begin_export();
    const ref<application> app = h.connect();
    ASSERT_TRUE(app);
    const ref<project> p = app->open_project();
    const ref<schematic> s = p->schematics()->add(name);
    const ref<elements> e = s->elements();
    const ref<wires> w = s->wires();
    add_orvex_element(*e, *w, make_request(7, 0, 0, 1, {{2, 50}}, design));
    add_orvex_element(*e, *w, make_request(2, 0, 0, 0, {{2, 1e-9}}, design));
    add_orvex_element(*e, *w, make_request(8, 0, 1000, 1, {}, design));
    add_orvex_element(*e, *w, make_request(7, 0, 0, 1, {{2, 50}}, design));
    if (!value_text.empty())
        if (const ref<element> c = e->item(2))
            if (const ref<parameters> ps = c->parameters())
                if (const ref<parameter> v = ps->item(std::string("C"))) v->set_value_text(value_text);
}

class DocumentHost : public testing::element_test {
protected:
    scratch_folder scratch;
    RecordingNoticeSink notices;
    fs::path folder() const { return fs::path(scratch.path()) / "Pellarin" / "Host"; }
};

// Names to file names one to one: no two names share a file (an earlier mapping gave "a/b" and
// "a_b" the same one), none starts with "-" or "." and none is cut to collide with another.
TEST(DocumentHostNames, SafeFileNames) {
    const struct {
        std::string name, file;
    } cases[] = {
        {"Pellarin Filter", "Pellarin Filter"},
        {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd"},
        {"a/b", "a%2Fb"},
        {"a_b", "a_b"},
        {"a\\b", "a%5Cb"},
        {"a%2Fb", "a%252Fb"},
        {std::string("tab\tnew\nline\x7f", 13), "tab%09new%0Aline%7F"},
        {"-rf", "%2Drf"},
        {"a-b", "a-b"},
        {"..", "%2E."},
        {".", "%2E"},
        {".hidden", "%2Ehidden"},
        {"", "%"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {std::string(251, 'x'), std::string(251, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(safe_file_name(c.name), c.file) << c.name;
    // A base that with ".cir" would not fit a file name gets none.
    EXPECT_EQ(safe_file_name(std::string(252, 'x')), std::nullopt);
    EXPECT_EQ(safe_file_name(std::string(84, '/')), std::nullopt);
    // One to one: every pair of different names has different file names.
    std::vector<std::string> names;
    for (const auto& c : cases) names.push_back(c.name);
    for (const char* more : {"a%2Fb", "%", "%25", "-", "%2D", "_", "a b", "A/B"}) names.push_back(more);
    std::map<std::string, std::string> seen;
    for (const std::string& n : names) {
        const std::optional<std::string> f = safe_file_name(n);
        ASSERT_TRUE(f.has_value()) << n;
        EXPECT_NE(f->front(), '-') << n;
        EXPECT_NE(f->front(), '.') << n;
        const auto [it, fresh] = seen.emplace(*f, n);
        EXPECT_TRUE(fresh || it->second == n) << n << " and " << it->second << " share " << *f;
    }
}

// Schematics whose names an earlier mapping gave one file each get their own netlist, and a name
// starting with "-" gives no file name a program would take as an option.
TEST_F(DocumentHost, EverySchematicHasItsOwnNetlistFile) {
    document_host h(folder().string());
    export_filter(h, "a/b", "1e-9");
    export_filter(h, "a_b", "2e-9");
    export_filter(h, "-rf", "3e-9");
    EXPECT_NE(read_all(folder() / "a%2Fb.cir").find("C1 1 0 1e-09\n"), std::string::npos);
    EXPECT_NE(read_all(folder() / "a_b.cir").find("C1 1 0 2e-09\n"), std::string::npos);
    EXPECT_NE(read_all(folder() / "%2Drf.cir").find("C1 1 0 3e-09\n"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(folder()))
        EXPECT_NE(entry.path().filename().string().front(), '-') << entry.path();
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(DocumentHost, WorkLeavesTheProjectAndANetlist) {
    document_host h(folder().string());
    export_filter(h, "Pellarin Filter");
    const std::string text = read_all(folder() / project_file_name);
    const project_read r = read_project_text(text);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.project.document, h.host().document());
    const std::string cir = read_all(folder() / "Pellarin Filter.cir");
    EXPECT_NE(cir.find("C1 1 0 1e-09\n"), std::string::npos) << cir;
    EXPECT_NE(cir.find("V1 "), std::string::npos) << cir;
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(DocumentHost, ProjectIsReadAtTheFirstConnectionAndWhenChanged) {
    {
        document_host first(folder().string());
        export_filter(first, "F");
    }
    document_host h(folder().string());
    {
        const ref<application> app = h.connect();
        ASSERT_TRUE(app);
    }
    ASSERT_EQ(h.host().document().schematics.size(), 1u);
    EXPECT_EQ(h.host().document().schematics[0].elements.at(1).name, "CAP.CA1");
    // New elements of that schematic are numbered on from the ones read.
    {
        const ref<application> app = h.connect();
        const ref<schematic> f = app->open_project()->schematics()->item(std::string("F"));
        ASSERT_TRUE(f);
        f->elements()->add("CAP", 5000, 0, 0, 0, 0);
    }
    EXPECT_EQ(h.host().document().schematics.at(0).elements.back().name, "CAP.CA2");

    // The user edits the tuned value in the file; the next piece of work sees it.
    std::string text = read_all(folder() / project_file_name);
    const std::string old_value = "parameter \"C\" value 1e-09";
    const std::size_t at = text.find(old_value);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, old_value.size(), "parameter \"C\" value 2.2e-09");
    write_all(folder() / project_file_name, text);
    {
        const ref<application> app = h.connect();
        ASSERT_TRUE(app);
    }
    EXPECT_EQ(h.host().document().schematics.at(0).elements.at(1).writes.at(0).value, "2.2e-09");
}

// The host follows its folder: moved to a folder without a project file it starts an empty
// project with the default units (it used to go on with the previous folder's, so a new export
// there was written beside the old folder's schematics, renamed "F1" when its name was taken);
// a project file in the folder it moves to is read, one without unit lines with the default
// units; moved back, it reads the first folder's project again. The program moves the host
// by installing it with another documents folder.
TEST_F(DocumentHost, ProjectFollowsTheFolder) {
    const fs::path a = folder(), b = fs::path(scratch.path()) / "other" / "Host", c = fs::path(scratch.path()) / "third";
    const auto names = [](document_host& h) {
        std::vector<std::string> v;
        for (const auto& s : h.host().document().schematics) v.push_back(s.name);
        return v;
    };
    const auto file_names = [](const fs::path& p) {
        const project_read r = read_project_text(read_all(p / project_file_name));
        std::vector<std::string> v;
        if (!r.ok) v.push_back("not read: " + r.reason);
        for (const auto& s : r.project.document.schematics) v.push_back(s.name);
        return v;
    };
    const std::map<std::int32_t, double> defaults = recording_policies{}.unit_multipliers;
    document_host h(a.string());
    h.host().policies().unit_multipliers[2] = 1e-12;  // the first project counts in pF
    export_filter(h, "F");
    ASSERT_EQ(file_names(a), std::vector<std::string>{"F"});

    h.set_folder(b.string());
    export_filter(h, "F");
    EXPECT_EQ(names(h), std::vector<std::string>{"F"});
    EXPECT_EQ(file_names(b), std::vector<std::string>{"F"});
    EXPECT_EQ(h.host().policies().unit_multipliers, defaults);
    EXPECT_NE(read_all(b / project_file_name).find("unit 2 1\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(b / "F.cir"));
    EXPECT_EQ(file_names(a), std::vector<std::string>{"F"}) << "the first folder's project is left as it was";

    // Back in the first folder: its project, with its units, and the next export beside it.
    h.set_folder(a.string());
    h.host().policies().unit_multipliers = defaults;
    export_filter(h, "G");
    EXPECT_EQ(names(h), (std::vector<std::string>{"F", "G"}));
    EXPECT_EQ(h.host().policies().unit_multipliers.at(2), 1e-12);

    // A folder whose project file has no unit lines: its project with the default units.
    fs::create_directories(c);
    write_all(c / project_file_name, std::string(document_format_line) + "\n");
    h.set_folder(c.string());
    {
        const ref<application> app = h.connect();
        ASSERT_TRUE(app);
    }
    EXPECT_TRUE(names(h).empty());
    EXPECT_EQ(h.host().policies().unit_multipliers, defaults);

    // The program's own host, moved by a later installation, starts empty in the new folder.
    const std::string first_documents = scratch.path() + "/docs1", second_documents = scratch.path() + "/docs2";
    document_host* installed = install_document_host(first_documents);
    ASSERT_NE(installed, nullptr);
    export_filter(*installed, "F");
    ASSERT_EQ(install_document_host(second_documents), installed);
    export_filter(*installed, "F");
    EXPECT_EQ(names(*installed), std::vector<std::string>{"F"});
    EXPECT_EQ(file_names(fs::path(second_documents) / "Pellarin" / "Host"), std::vector<std::string>{"F"});
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(DocumentHost, FileThatDoesNotReadConnectsNoHostAndStays) {
    fs::create_directories(folder());
    const std::string bad = std::string(document_format_line) + "\nschematic \"F\"\n  wire 0 0 1099511627776 0\n";
    write_all(folder() / project_file_name, bad);
    document_host h(folder().string());
    EXPECT_FALSE(h.connect());
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "ERROR!");
    EXPECT_EQ(notices.notices[0].line1, "Host Document Not Read");
    EXPECT_EQ(notices.notices[0].line2, (folder() / project_file_name).string() +
                                            " line 3: \"1099511627776\" is not a whole number within the 32-bit range");
    EXPECT_EQ(read_all(folder() / project_file_name), bad);
}

TEST_F(DocumentHost, OversizedFileIsNotRead) {
    fs::create_directories(folder());
    {
        std::ofstream out(folder() / project_file_name, std::ios::binary);
        out << document_format_line << "\n";
    }
    fs::resize_file(folder() / project_file_name, (64u << 20) + 1);
    document_host h(folder().string());
    EXPECT_FALSE(h.connect());
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1, "Host Document Not Read");
    EXPECT_EQ(notices.notices[0].line2, (folder() / project_file_name).string() + " line 1: the file is larger than 64 MiB");
    EXPECT_EQ(fs::file_size(folder() / project_file_name), (64u << 20) + 1);
}

TEST_F(DocumentHost, FailedWriteIsTold) {
    // The folder's place is taken by a file: nothing can be written there.
    fs::create_directories(folder().parent_path());
    write_all(folder(), "in the way");
    document_host h(folder().string());
    export_filter(h, "F");
    ASSERT_FALSE(notices.notices.empty());
    EXPECT_EQ(notices.notices[0].title, "ERROR!");
    EXPECT_EQ(notices.notices[0].line1, "Host Document Not Saved");
    EXPECT_FALSE(notices.notices[0].line2.empty());
    EXPECT_EQ(read_all(folder()), "in the way");
}

TEST_F(DocumentHost, UndefinedVariableKeepsTheNetlistBack) {
    document_host h(folder().string());
    export_filter(h, "F", "C9*2");
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "Notice!");
    EXPECT_EQ(notices.notices[0].line1, "Schematic Has Undefined Variables: C9");
    EXPECT_EQ(notices.notices[0].line2, "SPICE Netlist Not Written");
    EXPECT_TRUE(fs::exists(folder() / project_file_name));
    EXPECT_FALSE(fs::exists(folder() / "F.cir"));
}

TEST_F(DocumentHost, ElementsOutsideTheNetlistAreCounted) {
    document_host h(folder().string());
    {
        const ref<application> app = h.connect();
        const ref<schematic> s = app->open_project()->schematics()->add("F");
        const ref<elements> e = s->elements();
        e->add("MLIN", 0, 0, 0, 0, 0);
        e->add("MTEE$", 0, 2000, 0, 0, 0);
    }
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].line1, "2 Elements Not in the SPICE Netlist");
    EXPECT_EQ(notices.notices[0].line2, "See the Comment Lines of F.cir");
    EXPECT_NE(read_all(folder() / "F.cir").find("* MLIN.ML1 (MLIN) not in the netlist"), std::string::npos);
}

// Parts an active export left out for want of a place are counted once, after the work.
TEST_F(DocumentHost, ActiveStagePartsLeftOutAreCounted) {
    document_host h(folder().string());
    export_filter(h, "A");
    EXPECT_TRUE(notices.notices.empty());
    {
        const ref<application> app = h.connect();
        host_export.active_parts_left_out = 2;  // as the active export's stage layouts leave it
    }
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, "Notice!");
    EXPECT_EQ(notices.notices[0].line1, "2 Stage Parts Without a Place Left Out");
    EXPECT_EQ(notices.notices[0].line2, "They Are Not in the Schematic");
    EXPECT_EQ(host_export.active_parts_left_out, 0);
    { const ref<application> app = h.connect(); }
    EXPECT_EQ(notices.notices.size(), 1u);
}

TEST_F(DocumentHost, InstalledUnderTheHostClassId) {
    document_host* h = install_document_host(scratch.path());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(install_document_host(scratch.path()), h);
    EXPECT_EQ(h->folder(), folder().string());
    EXPECT_EQ(install_document_host(""), h);
    EXPECT_EQ(h->folder(), folder().string());
    const ref<application> app = create_host_application(*parse_guid(host_class_id));
    EXPECT_TRUE(app);
}

}  // namespace
}  // namespace calvera::host
