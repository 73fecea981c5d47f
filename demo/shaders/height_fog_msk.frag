// The demo fog-volume mask's pixel program: white where a volume is.

void main() {
    o_color0 = vec4(1.0);
}
