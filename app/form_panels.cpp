#include "app/form_formulas.h"

namespace quivanel::app {

void TFormFormulas::buildSearchAndTablePanels() {}
void TFormFormulas::bindSearchAndTablePanels(data::TDM&) {}
void TFormFormulas::DesabilitaBotoes() {}
void TFormFormulas::HabilitaBotoes() {}
void TFormFormulas::BitBtn2Click() {}

}  // namespace quivanel::app
