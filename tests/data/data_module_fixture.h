#pragma once
// A data module over a fresh embedded database, with a window link that records what the
// handlers and the save-time validation asked of the window.
#include "config/suite_config.h"
#include "data/udm.h"
#include "tests/support/test_database.h"
#include "tests/window/rules/recording_edit.h"
#include "window/rules/validation_feedback.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quivanel::fixtures {

struct RecordingWindowLink : data::SupplierWindowLink {
    using Edit = data::SupplierWindowLink::Edit;
    int focusRequests = 0;
    int colourRestores = 0;
    bool searching = false;
    data::RememberedSupplier pair;
    std::vector<std::pair<std::string, std::string>> boxes;  // caption, text
    int focused = -1, notices = 0;  // the tab order of the edit last focused; notices shown
    std::string cnpj;               // what the CNPJ edit shows
    std::function<void()> whileBoxShown = [] {};  // runs while a box would be open
    window::ValidationFeedback fb{[this](const std::string& c, const std::string& t) {
        boxes.emplace_back(c, t);
        whileBoxShown();
    }};
    RecordingEdit editFormula{"EditFormula", 0, 0xFFFFFF, &focused}, dbEdit1{"DBEdit1", 1, 0xFFFFFF, &focused},
        dbEdit12{"DBEdit12", 11, 0xFFFFFF, &focused}, dbEdit13{"DBEdit13", 12, 0xFFFFFF, &focused};

    void focusEditFormula() override { ++focusRequests; }
    bool searchButtonEnabled() const override { return !searching; }
    void VoltarCorDBEdit() override {
        ++colourRestores;
        fb.VoltarCorDBEdit({&editFormula, &dbEdit1, &dbEdit12, &dbEdit13});
    }
    data::RememberedSupplier& remembered() override { return pair; }
    window::ValidationFeedback& feedback() override { return fb; }
    window::MarkableEdit& markable(Edit e) override {
        return e == Edit::EditFormula ? static_cast<window::MarkableEdit&>(editFormula)
             : e == Edit::DBEdit1     ? dbEdit1
             : e == Edit::DBEdit12    ? dbEdit12
                                      : dbEdit13;
    }
    std::string cnpjEditText() override { return cnpj; }
    void showNotice() override { ++notices; }
    void hideNotice() override {}
};

struct DataModuleFixture {
    TestDatabase db;
    config::SuiteConfig config;
    RecordingWindowLink window;
    data::TDM dm{config, window};

    DataModuleFixture() { dm.SQLConnection1.settings() = db.embeddedSettings(); }

    void seedCodes(std::initializer_list<const char*> codes) {
        std::string sql;
        for (const char* c : codes)
            sql += std::string("insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values ('") + c + "', 'Fornecedor " +
                   c + "', 'Fantasia " + c + "');\n";
        db.runSql(sql);
    }
};

}  // namespace quivanel::fixtures
