#include "registrations/U_PortosProcura.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The list over the lookups' shared query: every port with its country's
// name, located by the column of the chosen order, case kept as typed.
cadastro::Registro RegistroPortoLista()
{
    TDM_Geral& g = session().geral();
    cadastro::Registro r;
    r.consulta = &g.qyChama;
    r.fonte = &g.DS_Chama;
    r.lista = {{u"Po_Nome"_s, u"Nome"_s, 200, false},   {u"Po_Tipo"_s, u"Tipo"_s, 70, false},
               {u"Pais"_s, u"País"_s, 140, false},      {u"Po_Sigla"_s, u"Sigla"_s, 50, false},
               {u"Po_PcPgto"_s, u"Pgto"_s, 70, false},  {u"Po_Mercante"_s, u"SisCarga"_s, 70, false},
               {u"Po_Codigo"_s, u"Cód. Int."_s, 60, false}};
    r.localiza = {{u"Nome"_s, u"po_nome"_s},
                  {u"Tipo"_s, u"po_tipo"_s},
                  {u"Sigla"_s, u"po_sigla"_s},
                  {u"Pgto"_s, u"po_pcpgto"_s},
                  {u"Pais"_s, u"pais"_s}};
    r.localizaIgnoraCaixa = false;
    r.tituloLista = {u"Portos e Vias"_s, u"Procura"_s};
    r.direitos.excel.clear(); // the list has no export
    return r;
}

} // namespace

TF_PortosProcura::TF_PortosProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroPortoLista(), owner), EditParam(Editparam), Label2(LabOrdena), BitBtn1(SB_Confirma)
{
    setObjectName(u"F_PortosProcura"_s);
    setWindowTitle(u"Portos e Vias"_s);
    Label1->setText(u"Digite o nome a pesquisar"_s);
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
        session().cad1().qyPorto.locate(u"Po_Codigo"_s, {lista.fieldByName(u"Po_Codigo"_s).asInteger()}, o);
    }
    TF_CadastroProcura::SB_ConfirmaClick();
}
