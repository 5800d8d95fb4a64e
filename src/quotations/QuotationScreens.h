#pragma once
// The quotation screens built so far (the editor and the search),
// registered by class name.
void registraTelasCotacao();
