// The connection service's origin, fixed when the page is built.
declare const __VEYRA_SERVICE_ORIGIN__: string;
