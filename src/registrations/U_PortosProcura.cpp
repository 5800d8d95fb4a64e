#include "registrations/U_PortosProcura.h"

#include "core/Session.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "registrations/U_DM_Cad1.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// The list over the lookups' shared query: every port with its country's
// name, located by the column of the chosen order, case kept as typed.
cadastro::Registro RegistroPortoLista()
{
    TDM_Geral& g = session().geral();
    cadastro::Registro r;
    r.consulta = &g.qyChama;
    r.fonte = &g.DS_Chama;
    r.lista = {{S("Po_Nome"), S("Nome"), 200, false},   {S("Po_Tipo"), S("Tipo"), 70, false},
               {S("Pais"), S("País"), 140, false},      {S("Po_Sigla"), S("Sigla"), 50, false},
               {S("Po_PcPgto"), S("Pgto"), 70, false},  {S("Po_Mercante"), S("SisCarga"), 70, false},
               {S("Po_Codigo"), S("Cód. Int."), 60, false}};
    r.localiza = {{S("Nome"), S("po_nome")},
                  {S("Tipo"), S("po_tipo")},
                  {S("Sigla"), S("po_sigla")},
                  {S("Pgto"), S("po_pcpgto")},
                  {S("Pais"), S("pais")}};
    r.localizaIgnoraCaixa = false;
    r.tituloLista = {S("Portos e Vias"), S("Procura")};
    r.direitos.excel.clear(); // the list has no export
    return r;
}

} // namespace

TF_PortosProcura::TF_PortosProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroPortoLista(), owner), EditParam(Editparam), Label2(LabOrdena), BitBtn1(SB_Confirma)
{
    setObjectName(S("F_PortosProcura"));
    setWindowTitle(S("Portos e Vias"));
    Label1->setText(S("Digite o nome a pesquisar"));
    // Confirmar is the one way to answer; the list closes otherwise only as a
    // window does.
    SB_Cancel->setVisible(false);
    LabPesquisa->setVisible(false);
    pronto();
}

void TF_PortosProcura::SB_ConfirmaClick()
{
    db::Query& lista = *registro().consulta;
    if (lista.active() && !lista.isEmpty()) {
        db::LocateOptions o;
        o.caseInsensitive = false;
        o.partialKey = false;
        session().cad1().qyPorto.locate(S("Po_Codigo"), {lista.fieldByName(S("Po_Codigo")).asInteger()}, o);
    }
    TF_CadastroProcura::SB_ConfirmaClick();
}
