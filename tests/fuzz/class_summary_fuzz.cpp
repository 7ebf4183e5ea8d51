// The class summary of a learner read into the class table, and the table's
// page and CSV file written from it: the name stays text in both.
//
// Input: the text of dat/taro/recdat/taro_5_class.txt; its name line may
// give any name, which the row must show as the folder's name "taro".
#include "fuzz_util.h"
#include "platform/platform.h"
#include "reports/class_table.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::init_process(argc, argv);
    return 0;
}

/* The records of a CSV text as RFC 4180 reads them (CR LF ends a record). */
static std::vector<std::vector<std::string>> csv_records(const std::string &csv)
{
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (size_t i = 0; i < csv.size(); i++) {
        const char ch = csv[i];
        std::string &field = records.back().back();
        if (quoted) {
            if (ch == '"' && i + 1 < csv.size() && csv[i + 1] == '"')
                field += '"', i++;
            else if (ch == '"')
                quoted = false;
            else
                field += ch;
        } else if (ch == '"') {
            FUZZ_CHECK(field.empty()); /* a quote only opens a field */
            quoted = true;
        } else if (ch == ',') {
            records.back().emplace_back();
        } else if (ch == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            records.emplace_back(1);
            i++;
        } else {
            FUZZ_CHECK(ch != '\r' && ch != '\n'); /* line ends only inside quotes */
            field += ch;
        }
    }
    FUZZ_CHECK(!quoted);
    FUZZ_CHECK(records.back().size() == 1 && records.back()[0].empty()); /* ended by CR LF */
    records.pop_back();
    return records;
}

static std::string identity(const std::string &s)
{
    return s;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    fuzz::fresh_dir({"dat/taro/recdat"});
    fuzz::write_file("dat/taro/recdat/taro_5_class.txt", text);

    /* what reads whole writes the same text again */
    ClassSummary s;
    if (read_class_summary(text, &s)) {
        const std::string again = format_class_summary(s);
        ClassSummary back;
        FUZZ_CHECK(read_class_summary(again, &back));
        FUZZ_CHECK(format_class_summary(back) == again);
    }

    std::filesystem::current_path("dat");
    const std::vector<ClassRowSource> rows = read_class_rows({});
    std::filesystem::current_path(fuzz::work_dir());
    FUZZ_CHECK(rows.size() == 1 && rows[0].summary.name == "taro" && rows[0].summary.kyuu == 5);
    const ClassTable t = build_class_table(rows, 850815015);
    for (const std::vector<ClassCell> &row : t.rows) FUZZ_CHECK(row.size() == t.columns.size());

    const std::string page = class_table_html(t);
    size_t body_rows = 0;
    for (size_t at = page.find("<tbody>"); (at = page.find("<tr>", at + 1)) != std::string::npos;)
        body_rows++;
    FUZZ_CHECK(body_rows == 1);
    FUZZ_CHECK(page.find("<td>taro") != std::string::npos);

    const std::vector<std::vector<std::string>> records =
        csv_records(class_table_csv(t, identity).substr(3));
    FUZZ_CHECK(records.size() == 2 && records[0].size() == records[1].size());
    FUZZ_CHECK(records[1][0] == "taro");

    const std::string lines = class_table_text(t, CLASS_TEXT_WIDTH);
    for (size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1)
        FUZZ_CHECK(end - at <= 4 * CLASS_TEXT_WIDTH); /* no line runs on */
    return 0;
}
