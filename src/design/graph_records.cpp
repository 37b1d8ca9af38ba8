#include "design/graph_records.h"

data::data() : val(0), dispbase(0), param(), org(), size(), pzpt(), cursor(), copybox(),
               cmarkpt(), smarkpt(), protoproto(0),
               uplane(), modplane(0), restore(0)
{
    init();
}

void data::init()
{
    val = 0;
    dispbase = 1;
    protoproto = 0;
    param = ::param();
}

void data_init::set_defaults()
{
    for (auto& f : flag) {
        f = 1;
    }
    flag[spare] = 0;
    flag[smith] = 0;
    flag[cart] = 0;
    flag[polar] = 0;
    flag[Ygrid] = 0;
}
