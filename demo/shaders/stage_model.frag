// The demo stage model library's pixel program: the lit vertex colour as it is.

void main() {
    o_color0 = v_color0;
}
